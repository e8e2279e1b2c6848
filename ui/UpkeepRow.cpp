/*
 * Shows one line of news and, under it, a link offering to free the build's room. refresh() works
 * out both from the Installer's present state and hides whatever has nothing to say, the whole row
 * included. A click on the link is passed on as freeUpAsked(); the row itself starts no work.
 */
#include "UpkeepRow.h"

#include "Colors.h"
#include "Fonts.h"
#include "LinkLabel.h"
#include "WrappedLabel.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/actions/Room.h"
#include "engine/actions/UpdateCheck.h"

#include <QVBoxLayout>

UpkeepRow::UpkeepRow(QWidget* parent)
    : QWidget(parent)
    , line_(new WrappedLabel(this))
    , freeUp_(new LinkLabel(QString(), this))
{
    line_->setFont(fonts::callout());
    freeUp_->setFont(fonts::callout());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(line_);
    layout->addWidget(freeUp_, 0, Qt::AlignLeft);
    connect(freeUp_, &LinkLabel::activated, this, &UpkeepRow::freeUpAsked);
}

void UpkeepRow::refresh(const Installer& inst)
{
    const bool idle = !inst.running() && !inst.busy();
    // What an action does or did comes first: it is the newest news.
    QString text;
    // The busy text wins over a notice, and either one hides the update's news.
    if (inst.busyText() || inst.notice()) {
        text = inst.busyText().value_or(inst.notice().value_or(QString()));
        setTextColor(*line_, colors::secondary());
    } else if (inst.update() && idle) {
        // An update with heldFrom set gets the held wording in place of the news.
        text = inst.update()->heldFrom ? heldLine(*inst.update()->heldFrom) : newsLine(*inst.update());
        setTextColor(*line_, colors::goldLight());
    }
    line_->setText(text);
    line_->setVisible(!text.isEmpty());
    // An unknown size counts as zero, so an offer also means that buildBytes() has a value to read
    // below.
    const bool offer = idle && inst.finished() && inst.installedApp() && inst.buildBytes().value_or(0) > 0;
    if (offer)
        freeUp_->setText(freeUpText(*inst.buildBytes()));
    freeUp_->setVisible(offer);
    setVisible(!text.isEmpty() || offer);
}

QString freeUpText(qint64 bytes)
{
    return L("คืนพื้นที่ %1", "Free up %1").arg(sizeText(bytes));
}
