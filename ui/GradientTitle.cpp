/*
 * Draws a text as glyph outlines filled with a vertical gradient, in a widget sized to that text.
 */
#include "GradientTitle.h"

#include "Colors.h"
#include "Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GradientTitle::GradientTitle(const QString& text, QWidget* parent)
    : QWidget(parent)
    , text_(text)
{
    setFont(fonts::title());
    // The text is only painted, so screen readers need it as a name.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GradientTitle::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(text_) + 2, fontMetrics().height() };
}

void GradientTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath glyphs;
    // addText places the baseline, so the ascent moves the line down into the widget.
    glyphs.addText(0, fontMetrics().ascent(), font(), text_);
    // The gradient spans the glyphs themselves, not the taller line.
    const QRectF box = glyphs.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colors::goldLight());
    fill.setColorAt(1, colors::gold());
    painter.fillPath(glyphs, fill);
}
