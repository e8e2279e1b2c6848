// Bringing an existing checkout to the port's newest commit, as one transaction: the newest
// commit of the server's default branch is fetched, the update is recorded inside ".git", the
// working tree moves, then the branch, then the record goes. A kill at any point leaves either
// the old checkout or a record that the next run finishes. Called by the source step on the
// pipeline thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class RunHost;
class WorkGit;

// Where the newest commit of the server's default branch is fetched to.
extern const QString incomingRef;

// Where an update comes from: the checkout's origin, or the address --repo gave when that
// differs from it, with a line that says so.
struct FetchSource {
    QString address;
    std::optional<QString> note;
};
FetchSource fetchSource(RunHost& host, const WorkGit& git);

// Fetches the newest commit of the server's default branch into incomingRef: objects and that
// ref only, never the working tree or the branch. Whether it worked; git's lines in output.
bool fetchNewest(const WorkGit& git, const FetchSource& source, QStringList& output);

// How an update went; git's own lines in the log say why when the old source stays.
enum class SourceUpdate {
    updated,
    upToDate,
    notDownloaded, // the server could not be reached or refused: the checkout stays as it is
    changedHere,   // files the update would change were changed in the work folder: left alone
    ownCommits,    // the checkout is at a commit of the player's: the branch stays where it is
};

// Fails the step when the checkout cannot be written for a local reason (a full disk), never
// building an old source without saying so.
SourceUpdate updateSource(RunHost& host, const QString& work);
