/*
 * Puts the icon beside a column with the title and the subtitle. It is all built once in the
 * constructor and never refreshed; the widgets belong to the header as their parent, so no
 * pointers to them are kept.
 */
#include "Header.h"

#include "AppIcon.h"
#include "Colors.h"
#include "Fonts.h"
#include "GradientTitle.h"
#include "engine/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int iconSize = 84;

QLabel* subtitle(QWidget* parent)
{
    auto* label = new QLabel(L("ตัวติดตั้ง · VORNHOLM บน Mac แบบ native · by Brackenfold",
                               "Installer · VORNHOLM, native on the Mac · by Brackenfold"),
                             parent);
    // With no pointer kept, the object name is a way to find this label among the header's
    // children.
    label->setObjectName(QStringLiteral("subtitle"));
    label->setFont(fonts::callout());
    setTextColor(*label, colors::secondary());
    return label;
}

}

Header::Header(QWidget* parent)
    : QWidget(parent)
{
    // Made in reading order: screen readers follow the order of the children.
    auto* icon = new AppIconView(iconSize, this);
    // Made without a parent; addLayout below hands it to the outer layout, which then owns it.
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(new GradientTitle(QStringLiteral("Quorvale"), this));
    names->addWidget(subtitle(this));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addLayout(names);
    layout->addStretch(1);
}
