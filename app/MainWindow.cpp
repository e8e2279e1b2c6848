#include "MainWindow.h"

#include "engine/Installer.h"
#include "engine/Language.h"
#include "ui/InstallerView.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

MainWindow::MainWindow(Installer& inst, Dialogs& dialogs, std::function<bool()> mayClose)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , view_(new InstallerView(inst, dialogs, this))
    , remove_(new QAction(L("ลบ Quorvale…", "Remove Quorvale…"), this))
    , menuBar_(std::make_unique<QMenuBar>())
    , mayClose_(std::move(mayClose))
{
    // The application menu takes it on the Mac.
    remove_->setMenuRole(QAction::ApplicationSpecificRole);
    menuBar_->addMenu(QStringLiteral("Quorvale"))->addAction(remove_);
    addAction(remove_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(remove_, &QAction::triggered, view_, &InstallerView::askToRemove);
    const auto enable = [this, &inst] { remove_->setEnabled(!inst.running() && !inst.busy()); };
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
