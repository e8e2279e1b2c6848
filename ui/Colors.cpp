/*
 * Writes colours as style sheet text and sets them as a widget's text colour through its palette.
 */
#include "Colors.h"

#include <QWidget>

QString colors::css(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void setTextColor(QWidget& widget, const QColor& color)
{
    // A disabled row dims its texts, as the rest of the row.
    QColor dimmed = color;
    // Scales the colour's own alpha: secondary text at 153 of 255 drops to about 69.
    dimmed.setAlphaF(color.alphaF() * 0.45f);
    // Starts from the widget's current palette, so the other roles keep their colours.
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text }) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
        palette.setColor(QPalette::Disabled, role, dimmed);
    }
    widget.setPalette(palette);
}
