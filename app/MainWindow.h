// The installer's one window: titled, closable and miniaturizable, never resizable, exactly
// as wide and tall as the InstallerView it holds, following the view's height as it changes.
// It stays within its screen's available area, as the Mac keeps its own windows: as it grows
// it moves up, and where it still does not fit, the view's log gets shorter. Every way of
// closing it passes through the given question first.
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
    // Moves the window, and shortens its log, so that it lies within the screen's available area.
    void keepOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    InstallerView* view_;
    std::function<bool()> mayClose_;
};
