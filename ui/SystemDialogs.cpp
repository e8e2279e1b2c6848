#include "SystemDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    // Without ReadOnly the panel offers a button that makes a new folder.
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!canCreateFolders)
        options |= QFileDialog::ReadOnly;
    return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), message, QString(), options));
}

std::optional<QString> SystemDialogs::chooseSaveFile(const QString& proposedName)
{
    // A bare name leaves the starting folder to the panel.
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), proposedName));
}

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

void SystemDialogs::open(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
