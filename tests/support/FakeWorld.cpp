/*
 * Sets up a sandbox in which the installer can run its steps against scripted programs, with no
 * network. The settings are built first, since the installer is constructed from them; the game
 * files, build script and tools follow. Tests then change the build script or hold a program to
 * steer a run.
 */
#include "FakeWorld.h"

#include "support/BuildScript.h"
#include "support/FakeProgram.h"

#include <QFile>

namespace {

QString quoted(const QString& path)
{
    // Single quotes stop the shell from expanding anything inside, which holds as long as the text
    // has no single quote itself.
    return "'" + path + "'";
}

QString defaultBuildScript()
{
    QString body;
    for (const QString& line : FakeWorld::defaultBuildLines())
        body += "echo " + quoted(line) + "\n";
    return body + makeApp;
}

}

// settings() runs while the installer member is being initialised, so the members it uses, such as
// home, fakes and offline, must be declared before installer.
FakeWorld::FakeWorld()
    : installer(settings())
{
    home.write("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en");
    home.make("VORNHOLM/vornholm/workingdir/data");
    setBuildScript(defaultBuildScript());
    fillTools();
    installer.setWorkDir(work);
    installer.setGameDir(game);
}

QStringList FakeWorld::defaultBuildLines()
{
    return { "== 1/8 checking the tools", "compiling 1 of 1", "== 8/8 done" };
}

void FakeWorld::holdAt(const QString& program) const
{
    // The program is moved aside and replaced by a script that creates "held", waits for "gate" in
    // the home, then becomes the moved program with the same arguments. As that one now runs under
    // the "-held" name, a recording program notes these calls in "<name>-held.args".
    const QString path = fakes + "/" + program;
    QFile::rename(path, path + "-held");
    writeProgram(fakes, program,
                 "touch " + quoted(home.path() + "/held") + "\n" + "while [ ! -e " + quoted(home.path() + "/gate")
                     + " ]; do sleep 0.02; done\n" + "exec " + quoted(path + "-held") + " \"$@\"\n");
}

void FakeWorld::setBuildScript(const QString& body) const
{
    // Needs no executable bit, as the checkout's script passes it to bash. It is looked up at run
    // time, so a new body counts even after the clone.
    home.write("fakes/build_mac.sh", body.toUtf8());
}

Settings FakeWorld::settings()
{
    // The checkout's script hands over to the one in the fakes folder, in the work folder. The
    // checkout and the server's newest commit are one and the same, so an update has nothing to
    // do. The subcommand comes after git's own options.
    const QString clone = "if [[ \" $* \" == *' clone '* ]]; then\n"
                          "  dir=\"${@: -1}\"\n"
                          "  mkdir -p \"$dir/.git\" \"$dir/tools\"\n"
                          "  echo 'exec /bin/bash \"" + fakes + "/build_mac.sh\" \"$@\"' > \"$dir/tools/build_mac.sh\"\n"
                          "elif [[ \" $* \" == *' rev-parse '* ]]; then\n"
                          "  echo 1111111111111111111111111111111111111111\n"
                          "fi";
    // Subcommands other than clone and rev-parse print nothing and succeed, but are recorded like
    // the rest.
    git = recordingProgram(fakes, "git", 0, clone);
    const auto offlineProgram = [this](const QString& name) {
        // Each of these fails with status 1 and records its calls; the kept paths let a test look
        // up whether one was called.
        offline.append(recordingProgram(fakes, name, 1));
        return offline.last();
    };

    Settings settings;
    // The tools and the run lock stay in this world whatever the system says the home is.
    settings.support = home.path() + "/Application Support/Quorvale Installer";
    settings.applications = applications;
    settings.volumes = home.make("Volumes");
    Programs& programs = settings.programs;
    toolsCheck = recordingProgram(fakes, "cc", 0);
    programs.toolsCheck = { { toolsCheck, {} } };
    programs.toolsInstall.reset();
    programs.rosettaCheck = { offlineProgram("arch"), {} };
    programs.osascript = offlineProgram("osascript");
    programs.curl = offlineProgram("curl");
    programs.tar = offlineProgram("tar");
    programs.unzip = offlineProgram("unzip");
    programs.python3 = offlineProgram("python3");
    programs.git = git;
    programs.bash = "/bin/bash";
    // Fixed answers keep the results the same on any machine: an Intel name, no arm64 value, an
    // apfs volume and 100e9 free bytes.
    settings.machine.name = [] { return QStringLiteral("x86_64"); };
    settings.machine.arm64 = [] { return std::optional<int>(); };
    settings.machine.volumeType = [](const QString&) { return std::optional<QString>("apfs"); };
    settings.machine.availableBytes = [](const QString&) { return std::optional<double>(100e9); };
    return settings;
}

void FakeWorld::fillTools() const
{
    const QString tools = installer.settings.tools();
    writeProgram(tools + "/CMake.app/Contents/bin", "cmake", "exit 0");
    writeProgram(tools + "/bin", "ninja", "exit 0");
    // The last test's status is the script's own, so only "-c" with exactly "import capstone"
    // succeeds; any other call fails.
    writeProgram(tools + "/venv/bin", "python3", "[ \"$1\" = -c ] && [ \"$2\" = 'import capstone' ]");
}
