// Where the port's build script leaves the app inside the work folder. Plain path arithmetic,
// usable from any thread.
#pragma once

#include "engine/Paths.h"

inline QString builtApp(const QString& workDir)
{
    return joinPath(workDir, QStringLiteral("build/macos/Quorvale.app"));
}

// Its executable: present only when the build really produced the app.
inline QString builtExecutable(const QString& workDir)
{
    return joinPath(builtApp(workDir), QStringLiteral("Contents/MacOS/Quorvale"));
}
