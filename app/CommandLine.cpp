/*
 * Turns the arguments into an Invocation and hands the chosen options to an Installer. Help and
 * version are answered before any parsing; then givenOptions() checks each option alone, and
 * readCommandLine() judges how they go together, stopping at the first mistake. The raw bytes are
 * kept beside the decoded strings so that pathNotText() can check a path in the form the system
 * gave it.
 */
#include "CommandLine.h"

#include "GivenOptions.h"

#include "engine/Installer.h"
#include "engine/Paths.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Points into the caller's Options, so that one branch can detect a repeat and store the value;
// null for flags and actions.
std::optional<QString>* valueField(Options& options, const QString& name)
{
    if (name == QStringLiteral("--workdir"))
        return &options.workDir;
    if (name == QStringLiteral("--game"))
        return &options.gameDir;
    if (name == QStringLiteral("--repo"))
        return &options.repo;
    return nullptr;
}

// Which actions take the option, for a run given one of theirs.
QString actionsTaking(const QString& option)
{
    QStringList actions;
    for (const ActionKind* rule : actionRules()) {
        if (rule->options.contains(option))
            actions.append(rule->name);
    }
    return actions.join(QStringLiteral(" | "));
}

// Reports the first option, in the order given, that does not belong. With an action its own list
// decides, without one runOptions() does: "--headless --yes" gives notForRun for --yes.
std::optional<Mistake> misplaced(const QList<Given>& given, const ActionKind* action)
{
    for (const Given& option : given) {
        if (option.name == QStringLiteral("--headless") || actionRule(option.name))
            continue;
        if (action && !action->options.contains(option.name))
            return Mistake { Mistake::Kind::notForAction, option.name, action->name };
        if (!action && !runOptions().contains(option.name))
            return Mistake { Mistake::Kind::notForRun, option.name, actionsTaking(option.name) };
    }
    return std::nullopt;
}

bool isText(const QByteArray& bytes)
{
    // Stateless: a sequence cut short at the end is an error, not the start of more text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: converting to QString is what runs it, so hasError() means nothing
    // before this line.
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

}

Invocation readCommandLine(const QStringList& args)
{
    Invocation command;
    const QStringList options = args.mid(1);
    // Looked for ahead of parsing, so "--workdir --help" shows the help instead of complaining
    // about the value.
    if (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h"))) {
        command.request = Request::help;
        return command;
    }
    if (options.contains(QStringLiteral("--version"))) {
        command.request = Request::version;
        return command;
    }
    const QList<Given> given = givenOptions(args, command.mistake);
    if (command.mistake)
        return command;
    const ActionKind* action = nullptr;
    for (const Given& option : given) {
        if (const ActionKind* rule = actionRule(option.name)) {
            // Compares rule pointers, so the same action given twice is accepted and only two
            // different ones clash.
            if (action && action != rule) {
                command.mistake = Mistake { Mistake::Kind::twoActions, action->name, rule->name };
                return command;
            }
            action = rule;
        } else if (std::optional<QString>* field = valueField(command.options, option.name)) {
            // An engaged optional means an earlier occurrence filled it. Flags may repeat, as they
            // are merely or-ed together below.
            if (*field) {
                command.mistake = Mistake { Mistake::Kind::givenTwice, option.name };
                return command;
            }
            *field = option.value;
        }
        command.headless = command.headless || option.name == QStringLiteral("--headless");
        command.options.noInstall = command.options.noInstall || option.name == QStringLiteral("--no-install");
        command.options.yes = command.options.yes || option.name == QStringLiteral("--yes");
    }
    // Waits until the loop is over, because an action may come after its options, as in "--yes
    // --uninstall".
    command.mistake = misplaced(given, action);
    command.action = action;
    command.headless = command.headless || action;
    return command;
}

QList<QByteArray> argumentBytes(int argc, char** argv)
{
    QList<QByteArray> bytes;
    for (int i = 0; i < argc; ++i)
        bytes.append(QByteArray(argv[i]));
    return bytes;
}

QStringList decodeArguments(const QList<QByteArray>& bytes)
{
    QStringList args;
    // One string for each argument, in order: pathNotText() uses indexes into this list on the
    // bytes.
    for (const QByteArray& argument : bytes)
        args.append(QFile::decodeName(argument));
    return args;
}

std::optional<QString> pathNotText(const QList<QByteArray>& bytes)
{
    std::optional<Mistake> mistake;
    const QList<Given> given = givenOptions(decodeArguments(bytes), mistake);
    for (const QString& name : { QStringLiteral("--workdir"), QStringLiteral("--game") }) {
        // The first occurrence only: a second one is a mistake, said before this is asked.
        const auto first = std::find_if(given.begin(), given.end(), [&name](const Given& option) { return option.name == name; });
        // The offset was counted in decoded characters but holds for the bytes too, since the text
        // before it is an ASCII option name: in "--game=X" both begin at 7.
        if (first != given.end() && !isText(bytes[first->valueArgument].mid(first->valueOffset)))
            return name;
    }
    return std::nullopt;
}

void applyOptions(const Options& options, Installer& installer)
{
    // An option that was not given leaves the installer's own setting alone.
    if (options.workDir)
        installer.setWorkDir(absolutePath(*options.workDir));
    if (options.gameDir)
        installer.setGameDir(absolutePath(*options.gameDir));
    if (options.noInstall)
        installer.installToApplications = false;
    if (options.repo)
        installer.settings.repo = *options.repo;
}
