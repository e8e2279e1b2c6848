// The row of buttons under the checklist: show or hide the log, save the log (only when there
// is one), and at the trailing edge the main button: Install (Update when the update check found
// one), Installing…, Try again, or Open Quorvale once a run has installed the app.
#pragma once

#include <QWidget>

class Installer;
class QPushButton;

class ActionBar : public QWidget {
    Q_OBJECT

public:
    explicit ActionBar(QWidget* parent = nullptr);

    void refresh(const Installer& inst, bool showLog);

    QPushButton* logButton() const { return log_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* mainButton() const { return main_; }
    // Whether the main button opens the installed app (else it starts a run).
    bool opensApp() const { return opensApp_; }

signals:
    void toggleLog();
    void saveLog();
    void install();
    void openApp();

private:
    void showMain(const QString& text, bool opensApp, bool enabled);

    QPushButton* log_;
    QPushButton* save_;
    QPushButton* main_;
    bool opensApp_ = false;
};
