/*
 * Shows the installer's steps as rows that are made once in the constructor and updated in place
 * by refresh. While the build's time left is on show, a timer calls the same refresh, so the text
 * is worked out anew even when nothing else asks for it. refresh itself starts and stops that
 * timer.
 */
#include "Checklist.h"

#include "RowTexts.h"
#include "StepRow.h"
#include "engine/Installer.h"

#include <QVBoxLayout>

namespace {

constexpr int clockMs = 15000;

}

Checklist::Checklist(const Installer& inst, QWidget* parent)
    : QWidget(parent)
    , inst_(inst)
{
    clock_.setInterval(clockMs);
    connect(&clock_, &QTimer::timeout, this, [this] { refresh(inst_); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    for (const Step& step : inst.steps()) {
        rows_.append(new StepRow(step, this));
        layout->addWidget(rows_.last());
    }
}

void Checklist::refresh(const Installer& inst)
{
    const QList<Step>& steps = inst.steps();
    // The build's row has the progress bar and the time left.
    const int build = indexOf(StepId::build);
    const bool building = inst.running() && inst.buildEstimate() && steps.size() > build
        && steps[build].state == Step::State::running;
    const QString timeLeft = building ? timeLeftText(*inst.buildEstimate(), BuildClock::now()) : QString();
    for (qsizetype i = 0; i < rows_.size() && i < steps.size(); ++i)
        rows_[i]->refresh(steps[i], inst.buildPart(), i == build ? timeLeft : QString());
    // A timer already running is left alone: starting it again on each refresh would put off its
    // next tick.
    if (!building)
        clock_.stop();
    else if (!clock_.isActive())
        clock_.start();
}
