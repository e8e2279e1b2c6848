// Gathers the facts for the saved log's header on a run's thread (a run, an action, or the
// window's look around at launch) and publishes them; the first step of a run gives the tools'
// answer as it checks them.
#pragma once

#include <QStringList>

class RunHost;

// Gathers the facts again and publishes them; the tools' answer too when asked to, else the one
// published before stays.
void refreshLogFacts(RunHost& host, bool probeTools);
// Publishes the tools' answer that a probe printed (its first line).
void keepToolsFact(RunHost& host, const QStringList& answer);
