#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace {

QFont sized(QFont font, int points)
{
    // Pixel sizes keep points device-independent on every system, as on the Mac.
    font.setPixelSize(points);
    return font;
}

}

QFont fonts::body()
{
    return sized(QApplication::font(), 13);
}

QFont fonts::callout()
{
    return sized(QApplication::font(), 12);
}

QFont fonts::caption()
{
    return sized(QApplication::font(), 10);
}

QFont fonts::mono()
{
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), 11);
}

QFont fonts::title()
{
    QFont font(QStringLiteral("New York"));
    font.setStyleHint(QFont::Serif);
    font.setFamilies({ QStringLiteral("New York"), QStringLiteral("Georgia"), QStringLiteral("DejaVu Serif"),
                       QStringLiteral("serif") });
    font.setBold(true);
    return sized(font, 30);
}
