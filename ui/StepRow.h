// One line of the checklist: the state icon (a spinner while running), the title (semibold
// while running), the detail on at most two lines, and the build's progress bar while the
// build step runs, with its time left beside the detail when known. Screen readers read the row
// as its title, state and what its detail says.
#pragma once

#include "engine/Step.h"

#include <QWidget>

class QProgressBar;
class Spinner;
class StateIcon;
class WrappedLabel;

class StepRow : public QWidget {
    Q_OBJECT

public:
    explicit StepRow(const Step& step, QWidget* parent = nullptr);

    void refresh(const Step& step, double buildPart, const QString& timeLeft = {});

    StateIcon* icon() const { return icon_; }
    Spinner* spinner() const { return spinner_; }
    WrappedLabel* title() const { return title_; }
    WrappedLabel* detail() const { return detail_; }
    QProgressBar* progress() const { return progress_; }

private:
    StateIcon* icon_;
    Spinner* spinner_;
    WrappedLabel* title_;
    WrappedLabel* detail_;
    QProgressBar* progress_;
};
