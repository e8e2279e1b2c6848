#include "InstallerView.h"

#include "AccessibleText.h"
#include "ActionBar.h"
#include "Checklist.h"
#include "Colors.h"
#include "Dialogs.h"
#include "FolderBox.h"
#include "Fonts.h"
#include "Header.h"
#include "LogPanel.h"
#include "Panels.h"
#include "UpkeepPanels.h"
#include "UpkeepRow.h"
#include "WrappedLabel.h"
#include "engine/Installer.h"
#include "engine/KeepAwake.h"
#include "engine/Language.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int viewWidth = 640;

WrappedLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new WrappedLabel(parent);
    label->setText(value);
    label->setFont(font);
    setTextColor(*label, color);
    return label;
}

WrappedLabel* disclaimer(QWidget* parent)
{
    return text(L("ตัวติดตั้งนี้ไม่มีไฟล์หรือโค้ดของเกม มันจะแปลงเกม VORNHOLM (Steam) ของคุณเองบน Mac เครื่องนี้ "
                  "ต้องซื้อเกมบน Steam และมีไฟล์เกมในเครื่องก่อน · ไม่เกี่ยวข้องกับ Corvantis",
                  "This installer has no game files or code. It translates your own VORNHOLM (Steam) on this "
                  "Mac: you need to have bought the game on Steam and have its files here. · Not affiliated "
                  "with Corvantis."),
                fonts::caption(), colors::secondary(), parent);
}

// Says the Mac stays awake only where a run keeps it so.
WrappedLabel* noteWhileRunning(bool keptAwake, QWidget* parent)
{
    const QString note = keptAwake
        ? L("ปล่อยให้ทำงานไปได้เลย Mac ควรต่อสายชาร์จไว้ (เครื่องจะไม่หลับระหว่างนี้ แต่จออาจดับได้) "
            "ครั้งแรกใช้เวลา 20–40 นาที",
            "Leave it running, with the Mac plugged in (it stays awake meanwhile; the screen may sleep). "
            "The first time takes 20–40 minutes.")
        : L("ปล่อยให้ทำงานไปได้เลย Mac ควรต่อสายชาร์จไว้ ครั้งแรกใช้เวลา 20–40 นาที",
            "Leave it running, with the Mac plugged in. The first time takes 20–40 minutes.");
    return text(note, fonts::caption(), colors::secondary(), parent);
}

// What the notice says when a run ends: the app is ready, or the failure's first line.
QString endingNotice(const Installer& inst)
{
    if (!inst.failure())
        return L("Quorvale พร้อมแล้ว", "Quorvale is ready");
    return inst.failure()->section(QLatin1Char('\n'), 0, 0);
}

}

InstallerView::InstallerView(Installer& inst, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , inst_(inst)
    , dialogs_(dialogs)
    , folders_(new FolderBox(this))
    , checklist_(new Checklist(inst, this))
    , failure_(text({}, fonts::callout(), colors::red(), this))
    , nextStep_(text({}, fonts::callout(), colors::secondary(), this))
    , upkeep_(new UpkeepRow(this))
    , actions_(new ActionBar(this))
    , note_(noteWhileRunning(KeepAwake::possible(inst.settings.programs), this))
{
    installAccessibleTexts();
    setFixedWidth(viewWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    layout->addWidget(new Header(this));
    layout->addWidget(disclaimer(this));
    layout->addWidget(folders_);
    layout->addWidget(checklist_);
    layout->addWidget(failure_, 0, Qt::AlignHCenter);
    layout->addWidget(nextStep_, 0, Qt::AlignHCenter);
    layout->addWidget(upkeep_);
    layout->addWidget(actions_);
    layout->addWidget(note_, 0, Qt::AlignHCenter);

    connect(folders_, &FolderBox::pickGame, this, &InstallerView::pickGame);
    connect(folders_, &FolderBox::pickWork, this, &InstallerView::pickWork);
    connect(folders_, &FolderBox::openHelp, this, [this] { dialogs_.open(QUrl(inst_.settings.helpURL)); });
    connect(upkeep_, &UpkeepRow::freeUpAsked, this, [this] { askToFreeRoom(inst_, dialogs_); });
    connect(actions_, &ActionBar::toggleLog, this, [this] { setShowLog(!showLog()); });
    connect(actions_, &ActionBar::saveLog, this, &InstallerView::saveLog);
    connect(actions_, &ActionBar::install, this, &InstallerView::install);
    connect(actions_, &ActionBar::openApp, this, &InstallerView::openApp);
    connect(&inst_, &Installer::changed, this, &InstallerView::refresh);

    for (int key : { Qt::Key_Return, Qt::Key_Enter })
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &InstallerView::pressMain);
    refresh();
}

void InstallerView::setShowLog(bool show)
{
    if (show == showLog())
        return;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (show) {
        logPanel_ = new LogPanel(inst_, this);
        layout->insertWidget(layout->indexOf(actions_) + 1, logPanel_);
    } else {
        delete logPanel_;
        logPanel_ = nullptr;
    }
    refresh();
}

void InstallerView::pickGame()
{
    ::pickGame(inst_, dialogs_);
}

void InstallerView::pickWork()
{
    ::pickWork(inst_, dialogs_);
}

void InstallerView::saveLog()
{
    ::saveLog(inst_, dialogs_);
}

void InstallerView::askToRemove()
{
    ::askToRemove(inst_, dialogs_, this);
}

void InstallerView::pressMain()
{
    if (actions_->mainButton()->isEnabled())
        actions_->mainButton()->click();
}

void InstallerView::refresh()
{
    folders_->refresh(inst_);
    checklist_->refresh(inst_);
    failure_->setText(inst_.failure().value_or(QString()));
    failure_->setVisible(inst_.failure().has_value());
    // Under a failure, what to do about it; under a finished run, what the player should know.
    const std::optional<QString> below = inst_.failure() ? inst_.failureHint()
        : inst_.finished()                               ? inst_.warning()
                                                         : std::nullopt;
    nextStep_->setText(below.value_or(QString()));
    nextStep_->setVisible(below.has_value());
    upkeep_->refresh(inst_);
    actions_->refresh(inst_, showLog());
    note_->setVisible(inst_.running());
    if (inst_.running() != wasRunning_)
        dialogs_.setBusy(inst_.running());
    if (wasRunning_ && !inst_.running())
        callBackIfAway();
    wasRunning_ = inst_.running();
}

void InstallerView::install()
{
    // Asked on the first press, when the user sees why, never at launch.
    if (!askedToNotify_) {
        askedToNotify_ = true;
        dialogs_.askToNotify();
    }
    inst_.start();
}

void InstallerView::callBackIfAway()
{
    // The application, not this window: with one of its alerts open the user is here all the
    // same, and the Mac would neither bounce the icon nor show the notice.
    if (dialogs_.inFront())
        return;
    dialogs_.callBack(window(), endingNotice(inst_));
}

// Opens the installed app, then asks to quit; a finished run is not running, so nothing is asked.
void InstallerView::openApp()
{
    if (const std::optional<QString> app = inst_.installedApp())
        dialogs_.open(QUrl::fromLocalFile(*app));
    window()->close();
}
