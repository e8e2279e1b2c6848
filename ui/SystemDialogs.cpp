#include "SystemDialogs.h"

#include "AppIcon.h"
#include "Buttons.h"
#include "Colors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

std::unique_ptr<QMessageBox> alertBox(QWidget* parent, const QString& message, const QString& informative)
{
    auto alert = std::make_unique<QMessageBox>(parent);
    // Where alerts have a title bar; else it would read the program's file name.
    alert->setWindowTitle(applicationTitle());
    alert->setText(message);
    alert->setInformativeText(informative);
    return alert;
}

void SystemDialogs::inform(const QString& message, const QString& informative)
{
    const std::unique_ptr<QMessageBox> alert = alertBox(QApplication::activeWindow(), message, informative);
    alert->setStandardButtons(QMessageBox::Ok);
    alert->exec();
}

bool SystemDialogs::ask(const QString& message, const QString& informative, const QString& first,
                        const QString& second)
{
    const std::unique_ptr<QMessageBox> alert = alertBox(QApplication::activeWindow(), message, informative);
    QPushButton* firstButton = alert->addButton(first, QMessageBox::AcceptRole);
    QPushButton* secondButton = alert->addButton(second, QMessageBox::RejectRole);
    alert->setDefaultButton(firstButton);
    alert->setEscapeButton(secondButton);
    alert->exec();
    return alert->clickedButton() == firstButton;
}

std::unique_ptr<QMessageBox> destructiveAlert(QWidget* parent, const QString& message, const QString& informative,
                                              const QString& destructive, const QString& cancel)
{
    std::unique_ptr<QMessageBox> alert = alertBox(parent, message, informative);
    alert->setIcon(QMessageBox::Warning);
    // Red, as the Mac marks a button that does what cannot be undone.
    alert->addButton(destructive, QMessageBox::DestructiveRole)->setStyleSheet(borderedStyle(colors::red()));
    QPushButton* cancelButton = alert->addButton(cancel, QMessageBox::RejectRole);
    alert->setDefaultButton(cancelButton);
    alert->setEscapeButton(cancelButton);
    return alert;
}

bool SystemDialogs::confirmDestructive(const QString& message, const QString& informative, const QString& destructive,
                                       const QString& cancel)
{
    const std::unique_ptr<QMessageBox> alert
        = destructiveAlert(QApplication::activeWindow(), message, informative, destructive, cancel);
    alert->exec();
    return alert->clickedButton() && alert->buttonRole(alert->clickedButton()) == QMessageBox::DestructiveRole;
}

void SystemDialogs::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

void SystemDialogs::callBack(QWidget* window, const QString& text)
{
    // A short request: the Dock icon bounces, the taskbar entry flashes.
    QApplication::alert(window, 1000);
    notify(text);
}

bool SystemDialogs::inFront()
{
    // On the Mac Qt follows the application's own active state; elsewhere whether one of its
    // windows has the keyboard.
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
