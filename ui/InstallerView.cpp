#include "InstallerView.h"

#include "ActionBar.h"
#include "Checklist.h"
#include "Colors.h"
#include "Dialogs.h"
#include "FocusRing.h"
#include "FolderBox.h"
#include "Fonts.h"
#include "Header.h"
#include "LogPanel.h"
#include "Panels.h"
#include "RunStarts.h"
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

#include <algorithm>

namespace {

constexpr int viewWidth = 640;
constexpr int sideMargin = 22;

// The space above, below and between the view's parts; tight where the screen is short.
struct Spacing {
    int edge;
    int gap;
};
constexpr Spacing roomySpacing { 22, 16 };
constexpr Spacing tightSpacing { 10, 6 };

WrappedLabel* text(const QFont& font, const std::optional<QColor>& color, QWidget* parent)
{
    auto* label = new WrappedLabel(parent);
    label->setFont(font);
    if (color)
        setTextColor(*label, *color);
    return label;
}

WrappedLabel* disclaimerText(QWidget* parent)
{
    WrappedLabel* label = text(fonts::caption(), colors::secondary(), parent);
    label->setText(L("ตัวติดตั้งนี้ไม่มีไฟล์หรือโค้ดของเกม มันจะแปลงเกม VORNHOLM (Steam) ของคุณเองบน Mac เครื่องนี้ "
                     "ต้องซื้อเกมบน Steam และมีไฟล์เกมในเครื่องก่อน · ไม่เกี่ยวข้องกับ Corvantis",
                     "This installer has no game files or code. It translates your own VORNHOLM (Steam) on this "
                     "Mac: you need to have bought the game on Steam and have its files here. · Not affiliated "
                     "with Corvantis."));
    return label;
}

// Says the Mac stays awake only where a run keeps it so.
QString leaveItRunning(bool keptAwake)
{
    return keptAwake
        ? L("ปล่อยให้ทำงานไปได้เลย Mac ควรต่อสายชาร์จไว้ (เครื่องจะไม่หลับระหว่างนี้ แต่จออาจดับได้) "
            "ครั้งแรกใช้เวลา 20–40 นาที",
            "Leave it running, with the Mac plugged in (it stays awake meanwhile; the screen may sleep). "
            "The first time takes 20–40 minutes.")
        : L("ปล่อยให้ทำงานไปได้เลย Mac ควรต่อสายชาร์จไว้ ครั้งแรกใช้เวลา 20–40 นาที",
            "Leave it running, with the Mac plugged in. The first time takes 20–40 minutes.");
}

QString waitingText(const QString& what)
{
    return L("รอคุณอยู่: %1", "Waiting for you: %1").arg(what);
}

// The failure and what the user can do about it, as one text.
QString failureWords(const Installer& inst, const QString& failure)
{
    return inst.failureHint() ? failure + QLatin1Char('\n') + *inst.failureHint() : failure;
}

// What the notice says when a run ends: the app is ready, or the failure's first line and what
// to do about it.
QString endingNotice(const Installer& inst)
{
    if (!inst.failure())
        return L("Quorvale พร้อมแล้ว", "Quorvale is ready");
    return failureWords(inst, inst.failure()->section(QLatin1Char('\n'), 0, 0));
}

}

InstallerView::InstallerView(Installer& inst, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , inst_(inst)
    , dialogs_(dialogs)
    , header_(new Header(this))
    , disclaimer_(disclaimerText(this))
    , folders_(new FolderBox(this))
    , checklist_(new Checklist(inst, this))
    , failure_(text(fonts::callout(), colors::red(), this))
    , nextStep_(text(fonts::callout(), std::nullopt, this))
    , upkeep_(new UpkeepRow(this))
    , actions_(new ActionBar(this))
    , note_(text(fonts::caption(), colors::secondary(), this))
    , ring_(new FocusRing(this))
    , runStarts_(new RunStarts(inst, this))
    , leaveItRunning_(leaveItRunning(KeepAwake::possible(inst.settings.programs)))
{
    setFixedWidth(viewWidth);
    note_->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sideMargin, roomySpacing.edge, sideMargin, roomySpacing.edge);
    layout->setSpacing(roomySpacing.gap);
    layout->addWidget(header_);
    layout->addWidget(disclaimer_);
    layout->addWidget(folders_);
    layout->addWidget(checklist_);
    layout->addWidget(failure_);
    layout->addWidget(nextStep_);
    layout->addWidget(upkeep_);
    layout->addWidget(actions_);
    layout->addWidget(note_);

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
        logPanel_ = new LogPanel(inst_, *runStarts_, this);
        layout->insertWidget(layout->indexOf(actions_) + 1, logPanel_);
        // Read before the note under it, as it is shown.
        logPanel_->stackUnder(note_);
        if (inst_.failure())
            logPanel_->showFailure();
    } else {
        delete logPanel_;
        logPanel_ = nullptr;
    }
    refresh();
}

void InstallerView::fitInto(int height)
{
    // What the parts besides the log take with roomy spacing, whichever spacing they have now:
    // as laid out next, not as the last layout left them.
    const int saves = tightSaves();
    const int others = layout()->heightForWidth(width()) - (logPanel_ ? logPanel_->height() : 0) + (tight_ ? saves : 0);
    const int fewest = logPanel_ ? logPanel_->shortestHeight() : 0;
    setTight(others + fewest > height);
    if (logPanel_) {
        const int room = height - others + (tight_ ? saves : 0);
        logPanel_->setPanelHeight(std::clamp(room, fewest, LogPanel::fullHeight));
    }
    // The window asks the view's height again, not the one it kept from before.
    updateGeometry();
}

int InstallerView::tightSaves() const
{
    int shown = 0;
    for (int i = 0; i < layout()->count(); ++i)
        shown += layout()->itemAt(i)->isEmpty() ? 0 : 1;
    return std::max(shown - 1, 0) * (roomySpacing.gap - tightSpacing.gap) + 2 * (roomySpacing.edge - tightSpacing.edge);
}

void InstallerView::setTight(bool isTight)
{
    if (isTight == tight_)
        return;
    tight_ = isTight;
    const Spacing spacing = isTight ? tightSpacing : roomySpacing;
    layout()->setContentsMargins(sideMargin, spacing.edge, sideMargin, spacing.edge);
    layout()->setSpacing(spacing.gap);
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
    if (!actions_->mainButton()->isEnabled())
        return;
    pressedByReturn_ = true;
    actions_->mainButton()->click();
    pressedByReturn_ = false;
}

void InstallerView::refresh()
{
    folders_->refresh(inst_);
    checklist_->refresh(inst_);
    const std::optional<QString>& failure = inst_.failure();
    failure_->setText(failure.value_or(QString()));
    failure_->setVisible(failure.has_value());
    // Under a failure, what to do about it; under a finished run, what the player should know.
    const std::optional<QString> below = failure ? inst_.failureHint()
        : inst_.finished()                       ? inst_.warning()
                                                 : std::nullopt;
    nextStep_->setText(below.value_or(QString()));
    nextStep_->setVisible(below.has_value());
    upkeep_->refresh(inst_);
    actions_->refresh(inst_, showLog());
    // Screen readers read the failure with the button that answers it.
    const QString description = failure ? failureWords(inst_, *failure) : QString();
    if (actions_->mainButton()->accessibleDescription() != description)
        actions_->mainButton()->setAccessibleDescription(description);
    // While the run waits for the user the note says what for, in the colour of what can be acted on.
    if (inst_.waitingFor() != waitingFor_) {
        waitingFor_ = inst_.waitingFor();
        setTextColor(*note_, waitingFor_ ? palette().color(QPalette::WindowText) : colors::secondary());
        if (waitingFor_)
            callBackIfAway(waitingText(*waitingFor_));
    }
    note_->setText(waitingFor_ ? waitingText(*waitingFor_) : leaveItRunning_);
    note_->setVisible(inst_.running());
    if (inst_.running() != wasRunning_)
        dialogs_.setBusy(inst_.running());
    if (wasRunning_ && !inst_.running())
        runEnded();
    wasRunning_ = inst_.running();
}

void InstallerView::runEnded()
{
    callBackIfAway(endingNotice(inst_));
    if (!inst_.failure())
        return;
    // A player on the keyboard sees where the focus went, as after Tab.
    actions_->mainButton()->setFocus(startedByKeyboard_ ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    if (logPanel_)
        logPanel_->showFailure();
}

void InstallerView::install()
{
    // Asked on the first press, when the user sees why, never at launch.
    if (!askedToNotify_) {
        askedToNotify_ = true;
        dialogs_.askToNotify();
    }
    startedByKeyboard_ = pressedByReturn_;
    inst_.start();
}

void InstallerView::callBackIfAway(const QString& text)
{
    // The application, not this window: with one of its alerts open the user is here all the
    // same, and the Mac would neither bounce the icon nor show the notice.
    if (dialogs_.inFront())
        return;
    dialogs_.callBack(window(), text);
}

// Opens the installed app, then asks to quit; a finished run is not running, so nothing is asked.
void InstallerView::openApp()
{
    if (const std::optional<QString> app = inst_.installedApp())
        dialogs_.open(QUrl::fromLocalFile(*app));
    window()->close();
}
