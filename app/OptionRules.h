// The options the command line knows, and which of them a run and each action take. Adding an
// action to the command line is one row of actionRules().
#pragma once

#include "engine/actions/ActionKind.h"

#include <QList>
#include <QString>
#include <QStringList>

struct OptionRule {
    QString name;
    bool takesValue = false;
};

// Every option that is neither an action nor --help or --version.
const QList<OptionRule>& optionRules();
// The work besides a run that the command line can ask for, always without a window.
const QList<const ActionKind*>& actionRules();
// The options of a run: headless, or ignored by the window.
const QStringList& runOptions();
