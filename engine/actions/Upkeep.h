// The window's way to the work besides a run: each goes to the model's run thread
// (Installer::perform) and publishes what it found or did through the model. Main thread.
#pragma once

#include "Removal.h"

#include <QObject>

#include <functional>

class Installer;

// Once the window is up: gathers the facts for the log's header and, when the install record
// names an app that is there, shows the install that was made (the app to open, the room the
// build's files take) and, with a checkout, checks for an update, quietly. An update found is published; a check
// that fails or stalls shows nothing, and a run started meanwhile stops it.
void lookForUpdate(Installer& inst);

// Frees the build's room: busy meanwhile, then a notice of what was freed or why not.
void freeBuildRoom(Installer& inst);

// Measures what a removal would remove, busy meanwhile, and hands the plan to `then` on the
// main thread once no longer busy (not at all once the receiver is gone), so that the removal
// it leads to may start. A plan that cannot be made (another
// installer runs) is a notice instead.
void planRemoval(Installer& inst, QObject* receiver, std::function<void(const RemovalPlan&)> then);

// Goes back to the previous build: busy meanwhile, then a notice of what it put back; the model
// shows the build set aside as the previous one, and the update check held.
void goBack(Installer& inst);

// Removes everything: busy meanwhile, then a notice; the model no longer shows an installed app.
void removeQuorvale(Installer& inst);
