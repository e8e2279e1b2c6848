/*
 * Frames the two folder rows and the help link, and passes their presses on as signals of its own,
 * leaving the choice of folders to whoever is connected. refresh works out the whole display from
 * the installer's state, so it can be called after any change.
 */
#include "FolderBox.h"

#include "Fonts.h"
#include "FolderRow.h"
#include "LinkLabel.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"

#include <QVBoxLayout>

FolderBox::FolderBox(QWidget* parent)
    : QGroupBox(parent)
    , game_(new FolderRow(L("เกม", "Game"), L("เลือกโฟลเดอร์เกม…", "Choose the game folder…"), this))
    , work_(new FolderRow(L("ที่เก็บซอร์สและไฟล์ build (~15 GB)", "Source and build files (~15 GB)"),
                          L("เปลี่ยน…", "Change…"), this))
    , help_(new LinkLabel(L("วิธีได้ไฟล์เกม (ต้องทำก่อน)", "How to get the game files (do this first)"), this))
{
    // The FolderBox selector keeps the frame off the rows inside; declarations without a selector
    // would cascade to the child widgets.
    setStyleSheet(QStringLiteral("FolderBox { background: rgba(255, 255, 255, 13); border: 1px solid "
                                 "rgba(255, 255, 255, 26); border-radius: 6px; margin: 0; padding: 6px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    layout->addWidget(game_);
    layout->addWidget(work_);
    help_->setFont(fonts::caption());
    layout->addWidget(help_, 0, Qt::AlignLeft);

    connect(game_, &FolderRow::pressed, this, &FolderBox::pickGame);
    connect(work_, &FolderRow::pressed, this, &FolderBox::pickWork);
    connect(help_, &LinkLabel::activated, this, &FolderBox::openHelp);
}

void FolderBox::refresh(const Installer& inst)
{
    const std::optional<QString> gameDir = inst.gameDir();
    // A known folder wins over a search still going on; "not found" is shown only when there is
    // neither.
    if (gameDir)
        game_->setValue(tildePath(*gameDir));
    else if (inst.searchingGame())
        game_->setValue(L("ยังไม่พบ", "not found yet"));
    else
        game_->setValue(L("ไม่พบใน Mac เครื่องนี้ เลือกโฟลเดอร์เกมเอง", "not found on this Mac: choose its folder"));
    game_->setHighlight(inst.needGame());
    work_->setValue(tildePath(inst.workDir()));
    // Disabling the whole row blocks its button and dims the caption too, through the disabled
    // colour that setTextColor gave it.
    work_->setEnabled(!inst.running());
    help_->setVisible(!gameDir);
}
