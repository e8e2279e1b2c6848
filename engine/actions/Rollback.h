// Going back to the build before in one step: the previous build takes the installed app's place
// by the same swap an install uses (there is never a moment without a whole app), the installed
// one becomes the previous build (so going back can itself be undone), and the record holds the
// update check at the commit left until the port moves past it. Nothing is rebuilt. Going back
// takes the run lock; saying what it would do makes no lock file. Run thread.
#pragma once

#include "ActionKind.h"
#include "engine/InstallRecord.h"

#include <QString>

class RunHost;

struct Rollback {
    KeptBuild back;                   // the build put back into the installed app's place
    std::optional<KeptBuild> setAside; // the installed build, which becomes the previous one
};

// What going back would do now; nothing is changed. Throws Failed when no previous build is
// kept, or when another installer runs.
Rollback planRollback(RunHost& host);

// Goes back and records it; what it did. Throws Failed, with the app as it was, when the
// previous build cannot take its place.
Rollback rollBack(RunHost& host);

// "the version of 2025-01-02 (abc1234)", in the interface language.
QString versionText(const KeptBuild& build);
// "~/Applications/Quorvale.app is now the version of … ; the version of … is kept to go back to".
QString rolledBackLine(const Rollback& done);

// "--rollback": what going back would do; with the go-ahead, going back.
extern const ActionKind rollbackAction;
