#include "SystemDialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>

void SystemDialogs::inform(const QString& message, const QString& informative)
{
    QMessageBox alert(QApplication::activeWindow());
    alert.setText(message);
    alert.setInformativeText(informative);
    alert.setStandardButtons(QMessageBox::Ok);
    alert.exec();
}

bool SystemDialogs::ask(const QString& message, const QString& informative, const QString& first,
                        const QString& second)
{
    QMessageBox alert(QApplication::activeWindow());
    alert.setText(message);
    alert.setInformativeText(informative);
    QPushButton* firstButton = alert.addButton(first, QMessageBox::AcceptRole);
    QPushButton* secondButton = alert.addButton(second, QMessageBox::RejectRole);
    alert.setDefaultButton(firstButton);
    alert.setEscapeButton(secondButton);
    alert.exec();
    return alert.clickedButton() == firstButton;
}

std::unique_ptr<QMessageBox> destructiveAlert(QWidget* parent, const QString& message, const QString& informative,
                                              const QString& destructive, const QString& cancel)
{
    auto alert = std::make_unique<QMessageBox>(parent);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(message);
    alert->setInformativeText(informative);
    alert->addButton(destructive, QMessageBox::DestructiveRole);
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
