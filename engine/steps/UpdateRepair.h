// Before the source step pulls, puts back what an earlier pull cut short left in the checkout,
// so that the fast-forward can run again: a stale index lock, tracked files missing from the
// working tree, and files whose content is exactly the incoming version's. Anything else, such
// as a change made by hand, stays as it is. Runs git through the Installer, on the pipeline thread.
#pragma once

#include <QString>

class Installer;

void repairInterruptedUpdate(Installer& installer, const QString& work);
