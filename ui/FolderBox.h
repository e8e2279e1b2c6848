// The two folders the installer works with, in a framed box: the game folder (always usable,
// since a waiting run asks for it here; "not found yet" while the search goes on, and once it
// has ended with nothing, that it was not found and is to be chosen), the work folder (not during a run), and a link to the
// help page while no game folder is known.
#pragma once

#include <QGroupBox>

class FolderRow;
class Installer;
class LinkLabel;

class FolderBox : public QGroupBox {
    Q_OBJECT

public:
    explicit FolderBox(QWidget* parent = nullptr);

    void refresh(const Installer& inst);

    FolderRow* gameRow() const { return game_; }
    FolderRow* workRow() const { return work_; }
    LinkLabel* helpLink() const { return help_; }

signals:
    void pickGame();
    void pickWork();
    void openHelp();

private:
    FolderRow* game_;
    FolderRow* work_;
    LinkLabel* help_;
};
