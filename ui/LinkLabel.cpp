/*
 * Turns mouse and keyboard events into the one signal activated(). A press only records in
 * pressed_ whether the left button went down, and the release decides whether that was a click;
 * Space emits at once. The focus handlers just switch the underline.
 */
#include "LinkLabel.h"

#include "Colors.h"

#include <QKeyEvent>
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setTextColor(*this, colors::gold());
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    // The pointing hand is loaded from the cursor theme the first time the pointer comes by,
    // not while the window is being made.
    if (!testAttribute(Qt::WA_SetCursor))
        setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears this again, so the pair no longer
    // counts as a click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the label cancels the click, as dragging off a button does.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        emit activated();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Space) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    emit activated();
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    setUnderlined(true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event)
{
    setUnderlined(false);
    QLabel::focusOutEvent(event);
}

void LinkLabel::setUnderlined(bool underlined)
{
    // font() is a constant reference, so a copy is changed and set back.
    QFont shown = font();
    shown.setUnderline(underlined);
    setFont(shown);
}
