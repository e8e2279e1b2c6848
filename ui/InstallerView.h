// The whole content of the installer's window, 640 wide and as tall as what it shows: header,
// disclaimer, folders, checklist, failure line and its next step, buttons, the optional log and
// the running note, in this order for screen readers as well. It redraws from the Installer on
// every change and acts on it only through start() and the folder panels. While a run goes on
// the application is busy; the user is called back when a run starts waiting for them or ends
// while the application is not in front. After a failure the focus moves to "Try again", which
// carries the failure for screen readers, and is ringed when the run was started from the
// keyboard. Main thread only; the Installer and the Dialogs
// outlive it.
#pragma once

#include <QWidget>

#include <optional>

class ActionBar;
class Checklist;
class Dialogs;
class FocusRing;
class FolderBox;
class Installer;
class LogPanel;
class RunStarts;
class UpkeepRow;
class WrappedLabel;

class InstallerView : public QWidget {
    Q_OBJECT

public:
    InstallerView(Installer& inst, Dialogs& dialogs, QWidget* parent = nullptr);

    bool showLog() const { return logPanel_ != nullptr; }
    void setShowLog(bool show);
    // Makes the view at most this tall, where it can: the log panel, when shown, gets shorter
    // (down to five lines), its parts closer together where that is not enough, and both back
    // as they were when there is room again.
    void fitInto(int height);
    bool tight() const { return tight_; }

    void pickGame();
    void pickWork();
    void saveLog();
    // Lists what removing Quorvale would remove and asks first; the application menu's item.
    void askToRemove();
    // Presses the main button, as Return does, when it is enabled.
    void pressMain();

    QWidget* header() const { return header_; }
    WrappedLabel* disclaimer() const { return disclaimer_; }
    FolderBox* folders() const { return folders_; }
    Checklist* checklist() const { return checklist_; }
    WrappedLabel* failureLine() const { return failure_; }
    WrappedLabel* nextStepLine() const { return nextStep_; }
    ActionBar* actions() const { return actions_; }
    UpkeepRow* upkeep() const { return upkeep_; }
    LogPanel* logPanel() const { return logPanel_; }
    WrappedLabel* runningNote() const { return note_; }
    FocusRing* focusRing() const { return ring_; }

private:
    void refresh();
    void runEnded();
    // What the tight spacing saves of the roomy one's height, with the parts shown now.
    int tightSaves() const;
    void setTight(bool isTight);
    void openApp();
    void install();
    void callBackIfAway(const QString& text);

    Installer& inst_;
    Dialogs& dialogs_;
    // Made in reading order: screen readers follow the order of the children.
    QWidget* header_;
    WrappedLabel* disclaimer_;
    FolderBox* folders_;
    Checklist* checklist_;
    WrappedLabel* failure_;
    WrappedLabel* nextStep_;
    UpkeepRow* upkeep_;
    ActionBar* actions_;
    LogPanel* logPanel_ = nullptr;
    WrappedLabel* note_;
    FocusRing* ring_;
    RunStarts* runStarts_;
    const QString leaveItRunning_;
    std::optional<QString> waitingFor_;
    bool wasRunning_ = false;
    bool askedToNotify_ = false;
    bool pressedByReturn_ = false;
    bool startedByKeyboard_ = false;
    bool tight_ = false;
};
