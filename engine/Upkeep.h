// The window's own ways to the work besides a run, besides the actions it goes ahead with
// (Installer::perform): the look around at launch and the plan a removal's alert shows. Each goes
// to the model's run thread and publishes what it found through the model. Main thread.
#pragma once

#include "actions/Removal.h"

#include <QObject>

#include <functional>

class Installer;

// Once the window is up: gathers the facts for the log's header and, when the install record
// names an app that is there, shows the install that was made (the app to open, the room the
// build's files take) and, with a checkout, checks for an update, quietly. An update found is published; a check
// that fails or stalls shows nothing, and a run started meanwhile stops it.
void lookForUpdate(Installer& inst);

// Measures what a removal would remove, busy meanwhile, and hands the plan to `then` on the
// main thread once no longer busy (not at all once the receiver is gone), so that the removal
// it leads to may start. A plan that cannot be made (another
// installer runs) is a notice instead.
void planRemoval(Installer& inst, QObject* receiver, std::function<void(const RemovalPlan&)> then);
