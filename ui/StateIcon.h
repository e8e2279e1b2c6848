// A step's state as a small symbol in a box 18 wide. The running state has no symbol of its
// own: the step row shows a Spinner in its place.
#pragma once

#include "engine/Step.h"

#include <QWidget>

class StateIcon : public QWidget {
    Q_OBJECT

public:
    explicit StateIcon(QWidget* parent = nullptr);

    void setState(Step::State state);
    Step::State state() const { return state_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Step::State state_ = Step::State::waiting;
};
