/*
 * Lays out a caption over a value, with a button beside them, and reports the button's clicks as
 * pressed. The row knows nothing of folders: its owner sets the text and the highlight.
 */
#include "FolderRow.h"

#include "Buttons.h"
#include "Colors.h"
#include "ElidedLabel.h"
#include "Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FolderRow::FolderRow(const QString& caption, const QString& buttonTitle, QWidget* parent)
    : QWidget(parent)
    , caption_(new QLabel(caption, this))
    , value_(new ElidedLabel(this))
    , button_(new QPushButton(buttonTitle, this))
{
    caption_->setFont(fonts::caption());
    setTextColor(*caption_, colors::secondary());
    value_->setFont(fonts::callout());
    button_->setStyleSheet(borderedStyle(std::nullopt));
    // In a dialog, an auto-default button would also answer Return while it has the focus.
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &FolderRow::pressed);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(caption_);
    texts->addWidget(value_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the spare width to the texts, while the button keeps its own.
    layout->addLayout(texts, 1);
    layout->addWidget(button_, 0, Qt::AlignVCenter);
}

void FolderRow::setValue(const QString& value)
{
    value_->setText(value);
}

void FolderRow::setHighlight(bool highlight)
{
    // FolderBox sets the highlight on each refresh, and a new style sheet makes Qt style the
    // button again, so an unchanged value stops here.
    if (highlight == highlight_)
        return;
    highlight_ = highlight;
    button_->setStyleSheet(borderedStyle(highlight ? std::optional(colors::crimson()) : std::nullopt));
}

QString FolderRow::caption() const
{
    return caption_->text();
}
