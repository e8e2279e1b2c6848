#include "MainWindow.h"

#include "engine/Installer.h"
#include "engine/Language.h"
#include "ui/InstallerView.h"
#include "ui/UpkeepPanels.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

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

    setWindowTitle(L("ตัวติดตั้ง Quorvale", "Quorvale Installer"));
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

void MainWindow::keepOnScreen()
{
    const QRect room = screen()->availableGeometry();
    const int frame = frameGeometry().height() - height();
    // A shorter log resizes the window again, which brings it back here to be placed.
    view_->fitInto(room.height() - frame);
    QRect placed = frameGeometry();
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    // The title bar stays on the screen whatever happens to the bottom.
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    if (placed.topLeft() != frameGeometry().topLeft())
        move(placed.topLeft());
}
