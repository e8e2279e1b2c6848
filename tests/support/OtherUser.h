// Another user, for tests of what an entry or a process of someone else does to a run: the
// test starts the real program as that user (RunExtras::user). Only root may, so there is one
// only when the tests run as root, which is also when permissions alone would stop nothing.
#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

struct OtherUser {
    uid_t uid;
    gid_t gid;
};

// The "nobody" account, when this process is root.
std::optional<OtherUser> otherUser();

// Makes the calling process the user, or ends it with status 126, so that it never runs as the
// test's user instead: for a child process between its start and its program (a QProcess
// child modifier).
void becomeInChild(const OtherUser& user);

// Gives the entry, and everything below it, to the user; false when something could not be.
bool giveTo(const QString& path, const OtherUser& user);

// Whether the user can see the process in the system's process list (some sandboxes hide
// other users' processes altogether).
bool seesProcess(const OtherUser& user, qint64 pid);

// Lets every user pass through the folder (not list it), as a world inside a private temporary
// folder needs for a program run as another user.
bool letPass(const QString& folder);
