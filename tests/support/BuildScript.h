// Pieces of the stand-in build scripts that the build and pipeline tests write into a work
// folder; each script runs in the work folder, as the real one does.
#pragma once

#include <QString>

// The built app's executable, relative to the work folder.
inline const QString builtExecutable = QStringLiteral("build/macos/Quorvale.app/Contents/MacOS/Quorvale");

// Lines that leave the built app, as a successful build does.
inline const QString makeApp = "mkdir -p build/macos/Quorvale.app/Contents/MacOS\ntouch " + builtExecutable + "\n";

// What the build step says when the script failed or left no app.
inline const QString buildFailed = QStringLiteral("The build failed");

// A line that holds the script until the test creates the named file in the work folder.
inline QString waitFor(const QString& gate)
{
    return "while [ ! -e " + gate + " ]; do sleep 0.02; done\n";
}
