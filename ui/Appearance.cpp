#include "Appearance.h"

#include "AppearancePlatform.h"
#include "Colors.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace {

// The Mac's dark system colours, for the systems where Qt cannot ask for the dark appearance.
QPalette darkPalette()
{
    const QColor window(0x1e, 0x1e, 0x1e);
    const QColor text(0xdf, 0xdf, 0xdf);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x28, 0x28, 0x28));
    palette.setColor(QPalette::AlternateBase, QColor(0x2e, 0x2e, 0x2e));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x4a, 0x4a, 0x4a));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    palette.setColor(QPalette::Midlight, QColor(0x44, 0x44, 0x44));
    palette.setColor(QPalette::Mid, QColor(0x33, 0x33, 0x33));
    palette.setColor(QPalette::Dark, QColor(0x15, 0x15, 0x15));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::ToolTipBase, QColor(0x32, 0x32, 0x32));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, colors::secondary());
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, QColor(0xdf, 0xdf, 0xdf, 0x55));
    return palette;
}

void useGoldAccent(QPalette& palette)
{
    palette.setColor(QPalette::Highlight, colors::gold());
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, colors::gold());
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    palette.setColor(QPalette::Accent, colors::gold());
#endif
}

// Fusion with the Mac's dark colours and its text size, where the system's own style cannot
// be asked for its dark appearance.
QPalette useFusionDark(QApplication& app)
{
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font = QApplication::font();
    font.setPixelSize(13);
    QApplication::setFont(font);
    return darkPalette();
}

}

void useDarkAppearance(QApplication& app)
{
    // With the system's own dark style only the accent is set; every other colour follows the
    // dark system palette, read once that style is in place.
    QPalette palette = useSystemDarkStyle(app) ? QPalette() : useFusionDark(app);
    useGoldAccent(palette);
    QApplication::setPalette(palette);
}
