#include "MainWindow.h"

#include "engine/Installer.h"
#include "engine/Language.h"
#include "ui/AppIcon.h"
#include "ui/InstallerView.h"
#include "ui/UpkeepPanels.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

MainWindow::MainWindow(Installer& inst, Dialogs& dialogs, std::function<bool()> mayClose)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , view_(new InstallerView(inst, dialogs, this))
    , remove_(new QAction(L("ลบ Quorvale…", "Remove Quorvale…"), this))
    , goBack_(new QAction(goBackLabel(inst), this))
    , menuBar_(std::make_unique<QMenuBar>())
    , mayClose_(std::move(mayClose))
{
    // The application menu takes it on the Mac.
    QMenu* menu = menuBar_->addMenu(QStringLiteral("Quorvale"));
    for (QAction* action : { goBack_, remove_ }) {
        action->setMenuRole(QAction::ApplicationSpecificRole);
        menu->addAction(action);
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(remove_, &QAction::triggered, view_, &InstallerView::askToRemove);
    connect(goBack_, &QAction::triggered, view_, [&inst, &dialogs] { askToGoBack(inst, dialogs); });
    const auto enable = [this, &inst] {
        const bool idle = !inst.running() && !inst.busy();
        remove_->setEnabled(idle);
        goBack_->setText(goBackLabel(inst));
        goBack_->setEnabled(idle && inst.previousBuild());
    };
    connect(&inst, &Installer::changed, this, enable);
    enable();

    setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the view's size and follows it; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(view_);
}

MainWindow::~MainWindow() = default;

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (mayClose_())
        event->accept();
    else
        event->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepOnScreen();
}

void MainWindow::placeFirst()
{
    centre();
    // A window manager frames the window once it handles the request to show it, which comes
    // after show(): until then the frame is unknown, and a title bar would be added above.
    windowHandle()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        centre();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::centre()
{
    QRect placed = frameGeometry();
    placed.moveCenter(screen()->availableGeometry().center());
    move(placed.topLeft());
    keepOnScreen();
}

void MainWindow::keepOnScreen()
{
    const QRect room = screen()->availableGeometry();
    const int frame = frameGeometry().height() - height();
    // A shorter log resizes the window again, which brings it back here to be placed.
    view_->fitInto(room.height() - frame);
    // The window takes the view's new height now, not from a request that the resize under way
    // may swallow.
    layout()->invalidate();
    layout()->activate();
    QRect placed = frameGeometry();
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    // The title bar stays on the screen whatever happens to the bottom.
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}
