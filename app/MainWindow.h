// The installer's one window: titled, closable and miniaturizable, never resizable, exactly
// as wide and tall as the InstallerView it holds, following the view's height as it changes.
// Every way of closing it passes through the given question first.
#pragma once

#include <QWidget>
#include <functional>

class Dialogs;
class Installer;
class InstallerView;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(Installer& inst, Dialogs& dialogs, std::function<bool()> mayClose);

    InstallerView* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    InstallerView* view_;
    std::function<bool()> mayClose_;
};
