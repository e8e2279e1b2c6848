// A small world on disk in which a whole run of the seven steps succeeds quickly and without
// the network: a home of its own with the tools already in place and the game in it, fake
// programs for everything the steps would probe, download or install, and a fake git whose
// clone brings a build script that the test can rewrite at any time. One test function owns
// it; the Installer is its last member, so it is made after the world and ended before it.
#pragma once

#include "support/TempHome.h"
#include "engine/Installer.h"

#include <QString>
#include <QStringList>

class FakeWorld {
public:
    FakeWorld();

    // The body of the build script that the checkout runs, now and in later runs. By default
    // it prints a few lines, two of them phase lines, and leaves the app's executable.
    void setBuildScript(const QString& body) const;
    // The lines that the default build script prints, in order.
    static QStringList defaultBuildLines();
    // From now on the fake program ("cc", "git") marks itself reached (the file "held" in the
    // home) and waits until the test writes "gate" there, then does its own work.
    void holdAt(const QString& program) const;

    TempHome home;
    QString fakes = home.make("fakes");
    QString game = home.make("VORNHOLM");
    QString work = home.path() + "/Quorvale"; // made by the fake clone
    QString applications = home.make("Apps");
    QString toolsCheck;     // the first program of every run; records its calls and succeeds
    QString git;            // records its calls; "clone" makes DIR/.git and DIR/tools/build_mac.sh
    QStringList offline;    // curl, tar, unzip, python3, osascript, arch: fail and record a call
    Installer installer;

private:
    Settings settings();
    void fillTools() const;
};
