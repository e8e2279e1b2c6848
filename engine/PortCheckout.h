// Whether a work folder is a checkout of the port, the only kind of folder the update check
// reads, a run updates and the removals change. Told by the install record and git's own
// answers, never by a file the checkout holds: any repository may have one. Run thread.
#pragma once

#include "InstallRecord.h"
#include "LockActivity.h"

#include <QString>

#include <optional>

class RunHost;
class WorkGit;

// The address the checkout's origin names; nothing when it names none.
std::optional<QString> originOf(const WorkGit& git);

// The folder is the recorded work folder (by identity, not by name) and still its checkout:
// the top of a repository of its own whose origin is the recorded address and whose history
// holds the commit the installer last brought it to.
bool isRecordedCheckout(const WorkGit& git, const InstallRecord::Work& recorded);

// A repository of its own that is the checkout the installer made there (its history holds the
// commit last fetched, wherever its origin now leads), or whose origin is the recorded address,
// the port's or the one the run was given.
bool isPortCheckout(RunHost& host, const WorkGit& git);

// What the work does with the checkout: work that changes nothing takes the lock only where its
// file is there.
enum class CheckoutUse { change, look };

// Takes the run lock for the work as its use asks, naming what the work does, then makes sure the
// work folder is a checkout of the port; throws Failed when either fails.
void lockPortCheckout(RunHost& host, const WorkGit& git, CheckoutUse use, LockActivity doing);
