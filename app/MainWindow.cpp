#include "MainWindow.h"

#include "engine/Language.h"
#include "ui/InstallerView.h"

#include <QCloseEvent>
#include <QVBoxLayout>

MainWindow::MainWindow(Installer& inst, Dialogs& dialogs, std::function<bool()> mayClose)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
    , view_(new InstallerView(inst, dialogs, this))
    , mayClose_(std::move(mayClose))
{
    setWindowTitle(L("ตัวติดตั้ง Quorvale", "Quorvale Installer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the view's size and follows it; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(view_);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (mayClose_())
        event->accept();
    else
        event->ignore();
}
