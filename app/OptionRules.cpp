/*
 * Holds the tables that parsing, the placement check and the help text read, each built on first
 * use and kept until the process ends.
 */
#include "OptionRules.h"

#include "engine/actions/BuildFiles.h"
#include "engine/actions/Removal.h"
#include "engine/actions/Rollback.h"
#include "engine/actions/UpdateCheck.h"

const QList<OptionRule>& optionRules()
{
    static const QList<OptionRule> rules {
        { QStringLiteral("--headless"), false }, { QStringLiteral("--workdir"), true },
        { QStringLiteral("--game"), true },      { QStringLiteral("--repo"), true },
        { QStringLiteral("--no-install"), false }, { QStringLiteral("--yes"), false },
    };
    return rules;
}

const QList<const ActionKind*>& actionRules()
{
    // These addresses identify the actions when two are compared, and their order is the order in
    // the help.
    static const QList<const ActionKind*> rules { &checkUpdateAction, &cleanAction, &uninstallAction, &rollbackAction };
    return rules;
}

const QStringList& runOptions()
{
    // Leaves out --yes, which only actions take, and --headless, which the placement check skips.
    static const QStringList options { QStringLiteral("--workdir"), QStringLiteral("--game"), QStringLiteral("--repo"),
                                       QStringLiteral("--no-install") };
    return options;
}
