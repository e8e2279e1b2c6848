// What a step throws to end the run: the message, already in the interface language, and which
// of the known messages (FailureMessages.h) it is, so that its next step never depends on its
// wording. A message of no known kind has no id.
#pragma once

#include <QString>

#include <optional>

enum class FailureId {
    anotherRun,
    stopped,
    interrupted,
    downloadFailed,
    downloadMismatch,
    toolsFolderNotMade,
    notUnpacked,
    capstoneNotInstalled,
    toolsMissing,
    toolsNotInstalled,
    rosettaMissing,
    rosettaNotInstalled,
    gameNotFound,
    workFolderNotEmpty,
    anotherRepository,
    workFolderNotWritable,
    driveNotUsable,
    notEnoughSpace,
    noSpaceReported,
    workFolderNotMade,
    sourceNotDownloaded,
    sourceNotFound,
    sourceServerUnreachable,
    sourceNotWritten,
    sourceNotWrittenLocally,
    sourceDamaged,
    buildFailed,
    appNotCopied,
    appReplaceRefused,
    appNotReplaced,
    lockUnusable,
    leftRunning,
    pathNotText,
    noCheckout,
    notInstalledYet,
    updateNotChecked,
    noBranchOnServer,
    notAllRemoved,
    removalStopped,
    noPreviousBuild,
};

struct Failed {
    QString message;
    std::optional<FailureId> id = std::nullopt;
};
