/*
 * Builds the style sheets for push buttons. Both public functions only choose colours, corner
 * radius and padding, then hand them to one shared template. The template derives the pressed and
 * disabled colours itself, so a new look or tint needs none for those states.
 */
#include "Buttons.h"

#include "Colors.h"

namespace {

// Style sheets take the sides as top, right, bottom, left, while QMargins is built as left, top,
// right, bottom: (9, 3, 9, 3) becomes "3px 9px 3px 9px".
QString padding(const QMargins& margins)
{
    return QStringLiteral("%1px %2px %3px %4px")
        .arg(margins.top())
        .arg(margins.right())
        .arg(margins.bottom())
        .arg(margins.left());
}

QString look(const QColor& background, const QColor& text, int radius, const QMargins& margins)
{
    QColor pressed = background.lighter(125);
    QColor disabledText = text;
    disabledText.setAlphaF(0.4f);
    QColor disabledBackground = background;
    // Scales the alpha the background already has, so a translucent one gets fainter still: 46 of
    // 255 becomes about 21.
    disabledBackground.setAlphaF(background.alphaF() * 0.45f);
    // No focus mark of their own: the window draws its focus ring outside them.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                          " padding: %4; outline: none; }"
                          " QPushButton:pressed { background: %5; }"
                          " QPushButton:disabled { background: %6; color: %7; }")
        .arg(colors::css(background), colors::css(text))
        .arg(radius)
        .arg(padding(margins), colors::css(pressed), colors::css(disabledBackground),
             colors::css(disabledText));
}

}

QString borderedStyle(const std::optional<QColor>& tint)
{
    const QMargins margins(9, 3, 9, 3);
    if (tint)
        return look(*tint, Qt::white, 5, margins);
    return look(QColor(255, 255, 255, 46), QColor(255, 255, 255, 217), 5, margins);
}

QString prominentStyle(const QColor& tint, const QMargins& padding)
{
    return look(tint, Qt::white, 6, padding);
}
