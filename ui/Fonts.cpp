#include "Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace {

QFont sized(QFont font, int points)
{
    // Pixel sizes keep points device-independent on every system, as on the Mac.
    font.setPixelSize(points);
    return font;
}

// Families drawn with one advance for every character, the Mac's own first.
const QStringList knownMonospaced = { QStringLiteral("SF Mono"), QStringLiteral("Menlo"),
                                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                                      QStringLiteral("Liberation Mono") };

// Qt's fixed-pitch flag misses some monospaced fonts, so the glyphs themselves are measured too:
// a narrow, a wide, a digit and a punctuation mark.
bool monospacedInFact(const QFont& font)
{
    if (QFontInfo(font).fixedPitch())
        return true;
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
    for (const QChar glyph : QStringLiteral("i0."))
        if (!qFuzzyCompare(metrics.horizontalAdvance(glyph), advance))
            return false;
    return true;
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
    return monospaced(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QFont fonts::monospaced(const QFont& preferred)
{
    const QFont font = sized(preferred, 11);
    if (monospacedInFact(font))
        return font;
    for (const QString& family : knownMonospaced)
        if (QFontDatabase::hasFamily(family))
            return sized(QFont(family), 11);
    return font;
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
