// The steps' way to the install record: each notes what it made as soon as it is there, so that
// a run cut short leaves a record of everything it made. Pipeline thread, under the run lock.
#pragma once

#include "engine/InstallRecord.h"

#include <functional>

class RunHost;

// A record that cannot be written costs no run: the log says so.
void noteMade(RunHost& host, const std::function<void(InstallRecord&)>& change);
