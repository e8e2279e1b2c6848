#include "OptionRules.h"

const QList<OptionRule>& optionRules()
{
    static const QList<OptionRule> rules {
        { QStringLiteral("--headless"), false }, { QStringLiteral("--workdir"), true },
        { QStringLiteral("--game"), true },      { QStringLiteral("--repo"), true },
        { QStringLiteral("--no-install"), false }, { QStringLiteral("--yes"), false },
    };
    return rules;
}

const QList<ActionRule>& actionRules()
{
    static const QList<ActionRule> rules {
        { QStringLiteral("--check-update"), Action::checkUpdate, { QStringLiteral("--workdir"), QStringLiteral("--repo") } },
        { QStringLiteral("--clean"), Action::clean, { QStringLiteral("--workdir") } },
        { QStringLiteral("--uninstall"), Action::uninstall, { QStringLiteral("--workdir"), QStringLiteral("--yes") } },
        { QStringLiteral("--rollback"), Action::rollback, { QStringLiteral("--yes") } },
    };
    return rules;
}

const QStringList& runOptions()
{
    static const QStringList options { QStringLiteral("--workdir"), QStringLiteral("--game"), QStringLiteral("--repo"),
                                       QStringLiteral("--no-install") };
    return options;
}
