// The whole content of the installer's window, 640 wide and as tall as what it shows: header,
// disclaimer, folders, checklist, failure line and its next step, buttons, the optional log and
// the running note. It redraws from the Installer on every change and acts on it only through
// start() and the folder panels. While a run goes on the application is busy; a run that ends
// while the application is not in front calls the user back. Main thread only; the Installer
// and the Dialogs outlive it.
#pragma once

#include <QWidget>

class ActionBar;
class Checklist;
class Dialogs;
class FolderBox;
class Installer;
class LogPanel;
class UpkeepRow;
class WrappedLabel;

class InstallerView : public QWidget {
    Q_OBJECT

public:
    InstallerView(Installer& inst, Dialogs& dialogs, QWidget* parent = nullptr);

    bool showLog() const { return logPanel_ != nullptr; }
    void setShowLog(bool show);

    void pickGame();
    void pickWork();
    void saveLog();
    // Lists what removing Quorvale would remove and asks first; the application menu's item.
    void askToRemove();
    // Presses the main button, as Return does, when it is enabled.
    void pressMain();

    FolderBox* folders() const { return folders_; }
    Checklist* checklist() const { return checklist_; }
    WrappedLabel* failureLine() const { return failure_; }
    WrappedLabel* nextStepLine() const { return nextStep_; }
    ActionBar* actions() const { return actions_; }
    UpkeepRow* upkeep() const { return upkeep_; }
    LogPanel* logPanel() const { return logPanel_; }
    WrappedLabel* runningNote() const { return note_; }

private:
    void refresh();
    void openApp();
    void install();
    void callBackIfAway();

    Installer& inst_;
    Dialogs& dialogs_;
    FolderBox* folders_;
    Checklist* checklist_;
    WrappedLabel* failure_;
    WrappedLabel* nextStep_;
    UpkeepRow* upkeep_;
    ActionBar* actions_;
    LogPanel* logPanel_ = nullptr;
    WrappedLabel* note_;
    bool wasRunning_ = false;
    bool askedToNotify_ = false;
};
