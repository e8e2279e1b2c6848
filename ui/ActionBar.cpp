/*
 * Turns the engine's state into the texts, visibility and enabling of three buttons. refresh reads
 * the installer and passes the main button's look to showMain, which also records what a click
 * will mean; the click then emits openApp or install accordingly. The bar itself starts nothing.
 */
#include "ActionBar.h"

#include "Buttons.h"
#include "Colors.h"
#include "Symbols.h"
#include "engine/Installer.h"
#include "engine/Language.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

constexpr int playSize = 11;
constexpr int playGap = 5;

QPushButton* plainButton(QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setStyleSheet(borderedStyle(std::nullopt));
    button->setAutoDefault(false);
    return button;
}

// The order matters: a failed run with an update available says Try again, not Update.
QString mainText(const Installer& inst)
{
    if (inst.running())
        return L("กำลังติดตั้ง…", "Installing…");
    if (inst.failure())
        return L("ลองอีกครั้ง", "Try again");
    if (inst.update() && inst.update()->available)
        return L("อัปเดต", "Update");
    return L("ติดตั้ง", "Install");
}

}

ActionBar::ActionBar(QWidget* parent)
    : QWidget(parent)
    , log_(plainButton(this))
    , save_(plainButton(this))
    , main_(new QPushButton(this))
{
    save_->setText(L("บันทึก log…", "Save the log…"));
    main_->setDefault(true);
    main_->setIconSize(iconSize(playSize, playGap));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(log_);
    layout->addWidget(save_);
    layout->addStretch(1);
    layout->addWidget(main_);

    connect(log_, &QPushButton::clicked, this, &ActionBar::toggleLog);
    connect(save_, &QPushButton::clicked, this, &ActionBar::saveLog);
    connect(main_, &QPushButton::clicked, this, [this] {
        if (opensApp_)
            emit openApp();
        else
            emit install();
    });
    // Gives the button a look before the first refresh.
    showMain(L("ติดตั้ง", "Install"), false, true);
}

void ActionBar::refresh(const Installer& inst, bool showLog)
{
    log_->setText(showLog ? L("ซ่อน log", "Hide the log") : L("แสดง log", "Show the log"));
    save_->setVisible(!inst.log().isEmpty());
    if (inst.finished() && inst.installedApp() && !inst.update())
        showMain(L("เปิด Quorvale", "Open Quorvale"), true, true);
    else
        showMain(mainText(inst), false, !inst.running() && !inst.busy());
}

void ActionBar::showMain(const QString& text, bool opensApp, bool enabled)
{
    if (main_->text() != text)
        main_->setText(text);
    main_->setEnabled(enabled);
    // Icon and style change only with the button's role. The empty style sheet marks the
    // constructor's call, which would otherwise return here unstyled, as opensApp_ already starts
    // out false.
    if (opensApp == opensApp_ && !main_->styleSheet().isEmpty())
        return;
    opensApp_ = opensApp;
    main_->setIcon(opensApp ? symbolIcon(Symbol::playFill, Qt::white, playSize, playGap) : QIcon());
    const QMargins padding = opensApp ? QMargins(18, 6, 18, 6) : QMargins(22, 6, 22, 6);
    main_->setStyleSheet(prominentStyle(colors::crimson(), padding));
}
