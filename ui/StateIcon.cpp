/*
 * Maps a step's state to a symbol and a colour and paints that pair centred in the widget.
 * setState() only stores the state and asks for a repaint; the look is chosen anew at each
 * painting.
 */
#include "StateIcon.h"

#include "Colors.h"
#include "Symbols.h"

#include <QPainter>

namespace {

struct Look {
    Symbol symbol;
    QColor color;
};

Look lookOf(Step::State state)
{
    switch (state) {
    case Step::State::done: return { Symbol::checkmarkCircleFill, colors::green() };
    case Step::State::failed: return { Symbol::xmarkOctagonFill, colors::red() };
    case Step::State::skipped: return { Symbol::minusCircle, colors::secondary() };
    // Both get the plain ring, which for a running step is hidden behind the spinner's turn.
    case Step::State::waiting:
    case Step::State::running: break;
    }
    return { Symbol::circle, colors::secondary() };
}

}

StateIcon::StateIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(18);
}

void StateIcon::setState(Step::State state)
{
    // An unchanged state costs no repaint, so callers may set it at every refresh.
    if (state == state_)
        return;
    state_ = state;
    update();
}

void StateIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Look look = lookOf(state_);
    const double side = 14;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintSymbol(painter, look.symbol, box, look.color);
}
