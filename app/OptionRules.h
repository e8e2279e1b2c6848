// The options the command line knows, and which of them a run and each action take. Adding an
// action to the command line is one row of actionRules().
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The work besides a run that the command line can ask for, always without a window.
enum class Action { none, checkUpdate, clean, uninstall, rollback };

struct OptionRule {
    QString name;
    bool takesValue = false;
};

struct ActionRule {
    QString name;
    Action action;
    // Besides "--headless", which every action takes (an action never opens the window).
    QStringList options;
};

// Every option that is neither an action nor --help or --version.
const QList<OptionRule>& optionRules();
const QList<ActionRule>& actionRules();
// The options of a run: headless, or ignored by the window.
const QStringList& runOptions();
