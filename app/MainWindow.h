// The installer's one window: titled, closable and miniaturizable, never resizable, exactly
// as wide and tall as the InstallerView it holds, following the view's height as it changes.
// It stays within its screen's available area, as the Mac keeps its own windows: as it grows
// it moves up, and where it still does not fit, the view's log gets shorter. Every way of
// closing it passes through the given question first. Its "Remove Quorvale…" and "Go back to
// the version of …" sit in the application menu on the Mac and in the window's context menu
// everywhere; they are enabled while nothing runs, going back only while a previous build is kept.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class Dialogs;
class Installer;
class InstallerView;
class QAction;
class QMenuBar;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(Installer& inst, Dialogs& dialogs, std::function<bool()> mayClose);

    ~MainWindow() override;

    InstallerView* view() const { return view_; }
    QAction* removeAction() const { return remove_; }
    QAction* goBackAction() const { return goBack_; }
    // Moves the window, and shortens its log, so that it lies within the screen's available area.
    void keepOnScreen();
    // Centres the shown window, frame and all, on its screen's available area; placed again
    // when it is first on the screen, by then in the frame a window manager adds, so that its
    // title bar is on the screen.
    void placeFirst();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InstallerView* view_;
    QAction* remove_;
    QAction* goBack_;
    // Without a parent: on the Mac the application's own menu bar.
    std::unique_ptr<QMenuBar> menuBar_;
    std::function<bool()> mayClose_;
    void centre();
};
