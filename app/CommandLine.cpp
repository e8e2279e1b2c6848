#include "CommandLine.h"

#include "engine/Installer.h"
#include "engine/Paths.h"

namespace {

const QStringList valueOptions { QStringLiteral("--workdir"), QStringLiteral("--game"), QStringLiteral("--repo") };

std::optional<QString> valueOf(const QStringList& args, const QString& name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    return args[at + 1];
}

}

bool wantsHeadless(const QStringList& args)
{
    return args.contains(QStringLiteral("--headless"));
}

Request requestOf(const QStringList& args)
{
    bool help = false;
    bool version = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (valueOptions.contains(args[i])) {
            ++i;
            continue;
        }
        help = help || args[i] == QStringLiteral("--help");
        version = version || args[i] == QStringLiteral("--version");
    }
    if (help)
        return Request::help;
    return version ? Request::version : Request::run;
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
