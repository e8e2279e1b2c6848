// Collects what the process writes to standard output while the work runs (the headless
// mode's progress and log lines), then puts standard output back. Keep checks out of the
// work: a failure message printed meanwhile would be collected with the rest.
#pragma once

#include <QStringList>

#include <functional>

QStringList standardOutputOf(const std::function<void()>& work);
