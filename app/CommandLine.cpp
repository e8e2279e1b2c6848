#include "CommandLine.h"

#include "engine/Installer.h"
#include "engine/Paths.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QStringList valueOptions { QStringLiteral("--workdir"), QStringLiteral("--game"), QStringLiteral("--repo") };

// Where the option's value is among the options: after its first occurrence, when anything is.
std::optional<qsizetype> valueAt(const QStringList& options, const QString& name)
{
    const qsizetype at = options.indexOf(name);
    if (at < 0 || at + 1 >= options.size())
        return std::nullopt;
    return at + 1;
}

// The arguments after the program's own path that are not the value of a value-taking option.
QStringList flagsOf(const QStringList& args)
{
    QStringList flags;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (valueOptions.contains(args[i]))
            ++i;
        else
            flags.append(args[i]);
    }
    return flags;
}

std::optional<QString> valueOf(const QStringList& options, const QString& name)
{
    const std::optional<qsizetype> at = valueAt(options, name);
    return at ? std::optional(options[*at]) : std::nullopt;
}

bool isText(const QByteArray& bytes)
{
    // Stateless: a sequence cut short at the end is an error, not the start of more text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder(bytes);
    return !decoder.hasError();
}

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
    for (const QByteArray& argument : bytes)
        args.append(QFile::decodeName(argument));
    return args;
}

std::optional<QString> pathNotText(const QList<QByteArray>& bytes)
{
    // The program's own path comes first and is never an option.
    const QStringList options = decodeArguments(bytes.mid(1));
    for (const QString& name : { QStringLiteral("--workdir"), QStringLiteral("--game") }) {
        const std::optional<qsizetype> at = valueAt(options, name);
        if (at && !isText(bytes[*at + 1]))
            return name;
    }
    return std::nullopt;
}

bool wantsHeadless(const QStringList& args)
{
    return args.contains(QStringLiteral("--headless"));
}

Request requestOf(const QStringList& args)
{
    const QStringList given = flagsOf(args);
    if (given.contains(QStringLiteral("--help")))
        return Request::help;
    return given.contains(QStringLiteral("--version")) ? Request::version : Request::run;
}

Action actionOf(const QStringList& args)
{
    const QList<std::pair<QString, Action>> actions { { QStringLiteral("--check-update"), Action::checkUpdate },
                                                      { QStringLiteral("--clean"), Action::clean },
                                                      { QStringLiteral("--uninstall"), Action::uninstall },
                                                      { QStringLiteral("--rollback"), Action::rollback } };
    for (const QString& flag : flagsOf(args)) {
        for (const auto& [name, action] : actions) {
            if (flag == name)
                return action;
        }
    }
    return Action::none;
}

Options readOptions(const QStringList& args)
{
    // The program's own path comes first and is never an option.
    const QStringList options = args.mid(1);
    Options read;
    read.workDir = valueOf(options, QStringLiteral("--workdir"));
    read.gameDir = valueOf(options, QStringLiteral("--game"));
    read.repo = valueOf(options, QStringLiteral("--repo"));
    read.noInstall = options.contains(QStringLiteral("--no-install"));
    // Never the value of another option: a folder named "--yes" confirms no removal.
    read.yes = flagsOf(args).contains(QStringLiteral("--yes"));
    return read;
}

void applyOptions(const Options& options, Installer& installer)
{
    if (options.workDir)
        installer.setWorkDir(absolutePath(*options.workDir));
    if (options.gameDir)
        installer.setGameDir(absolutePath(*options.gameDir));
    if (options.noInstall)
        installer.installToApplications = false;
    if (options.repo)
        installer.settings.repo = *options.repo;
}
