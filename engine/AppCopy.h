// Making a whole copy of an app folder under a new name in a staging folder, and putting one in
// the installed app's place. Used by the install, by keeping the build before and by
// going back.
// Run thread.
#pragma once

#include "Failed.h"
#include "Staging.h"

#include <QString>

#include <system_error>

class RunHost;

// The kind of staging folder (Staging.h) in which an app waits beside the installed one until it
// is whole and can be swapped in; the old app then waits there until the folder goes.
QString appStaging();

// A folder (not a link) holding the app's executable.
bool isWholeApp(const QString& app);

// Copies the app at `from` to `to`, which must not exist yet: cloned where the volume allows (it
// then costs no time and no room), else by the copy program when the volume refuses clones. The
// log says which way was taken. True when a whole app stands at `to` afterwards.
bool copyAppWhole(RunHost& host, const QString& from, const QString& to);

// The staging folder beside the app's place in which a new copy is made whole before it is
// swapped in; after the swap it holds the app replaced, which goes with it. Abandoned staging of
// runs that have ended is swept first; another user's installer copying now keeps its own.
class AppStaging {
public:
    AppStaging(RunHost& host, const QString& dest);

    // Copies the app at `from` in (copyAppWhole); false, with the reason in the log, when no
    // whole copy could be made.
    bool copy(const QString& from);
    // The copy's path, and the replaced app's after the swap.
    const QString& app() const { return app_; }

private:
    RunHost& host_;
    QString folder_;
    StagingFolder holder_;
    QString app_;
};

// Why the app at `dest` could not be replaced, from the swap's error.
Failed replaceFailure(const QString& dest, const std::error_code& error);
