/*
 * Walks the arguments once, from left to right, and yields each option with its value and the
 * place that value came from. Names are looked up in the tables of OptionRules. The first mistake
 * ends the walk, and the options collected before it are still returned.
 */
#include "GivenOptions.h"

namespace {

// macOS adds a process serial number when an older system opens an app, and reads its settings
// from "-NSName VALUE" and "-AppleName VALUE" (as "-AppleLanguages (th)" chooses the language).
bool isSystemMark(const QString& argument)
{
    return argument.startsWith(QStringLiteral("-psn_"));
}

bool isSystemSetting(const QString& argument)
{
    return argument.startsWith(QStringLiteral("-NS")) || argument.startsWith(QStringLiteral("-Apple"));
}

}

// The result points into a static list, so it stays valid for the whole run.
const OptionRule* optionRule(const QString& name)
{
    for (const OptionRule& rule : optionRules()) {
        if (rule.name == name)
            return &rule;
    }
    return nullptr;
}

const ActionKind* actionRule(const QString& name)
{
    for (const ActionKind* rule : actionRules()) {
        if (rule->name == name)
            return rule;
    }
    return nullptr;
}

QList<Given> givenOptions(const QStringList& args, std::optional<Mistake>& mistake)
{
    QList<Given> given;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& argument = args[i];
        if (isSystemMark(argument))
            continue;
        if (isSystemSetting(argument)) {
            // When the setting is the last argument, this steps past the end and the loop simply
            // finishes.
            ++i; // its value
            continue;
        }
        // Splits at the first "=" only, so "--repo=a=b" gives the value "a=b". An argument with a
        // single dash is never split.
        const qsizetype equals = argument.startsWith(QStringLiteral("--")) ? argument.indexOf(QLatin1Char('=')) : -1;
        Given option { equals < 0 ? argument : argument.left(equals) };
        const OptionRule* rule = optionRule(option.name);
        if (!rule && !actionRule(option.name)) {
            mistake = Mistake { Mistake::Kind::unknown, argument };
            return given;
        }
        // An action has no OptionRule, so it lands here as well and "--clean=yes" is
        // valueNotTaken.
        if (!(rule && rule->takesValue)) {
            if (equals >= 0) {
                mistake = Mistake { Mistake::Kind::valueNotTaken, option.name };
                return given;
            }
            given.append(option);
            continue;
        }
        // For "--workdir=PATH" the "=" is at 9, so the value begins at 10 of the same argument.
        if (equals >= 0) {
            option.valueArgument = i;
            option.valueOffset = equals + 1;
        } else if (i + 1 < args.size()) {
            // Moves the loop on too, so the value is not read again as an option.
            option.valueArgument = ++i;
        } else {
            mistake = Mistake { Mistake::Kind::noValue, option.name };
            return given;
        }
        option.value = args[option.valueArgument].mid(option.valueOffset);
        if (option.value->isEmpty()) {
            mistake = Mistake { Mistake::Kind::emptyValue, option.name };
            return given;
        }
        // Most likely an option whose value was left out; a path can be written "./-name".
        if (option.value->startsWith(QLatin1Char('-'))) {
            mistake = Mistake { Mistake::Kind::optionAsValue, option.name, *option.value };
            return given;
        }
        given.append(option);
    }
    return given;
}

