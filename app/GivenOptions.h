// The command line split into the options it gives, each checked on its own: a known name, and
// a value where the option takes one. How they go together is CommandLine's to judge.
#pragma once

#include "CommandLine.h"

// One option as the command line gives it, and where its value's text is: the argument, and
// where in it the value begins (after "=" when joined).
struct Given {
    QString name;
    std::optional<QString> value;
    qsizetype valueArgument = -1;
    qsizetype valueOffset = 0;
};

const OptionRule* optionRule(const QString& name);
const ActionKind* actionRule(const QString& name);

// The options in the order given (the program's own path, first, is none), up to the first
// mistake in any one of them, which `mistake` then holds.
QList<Given> givenOptions(const QStringList& args, std::optional<Mistake>& mistake);
