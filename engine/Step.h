// One row of the install checklist: a plain value, copied between the pipeline and the model.
#pragma once

#include "StepId.h"

#include <QString>
#include <QStringList>

struct Step {
    enum class State { waiting, running, done, failed, skipped };

    StepId id = StepId::commandLineTools;
    QString title;
    State state = State::waiting;
    QString detail;
};

// The state's name as the headless progress line prints it, in English in both languages.
QString stateName(Step::State state);

// The row's title in the interface language.
QString titleOf(StepId id);
// Every row's title, in pipeline order.
QStringList stepTitles();
