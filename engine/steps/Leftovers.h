// What an interrupted run left beside the tools or the installed app: staging folders under
// one hidden prefix per step. Called on the pipeline thread; plain file-system work.
#pragma once

#include <QString>

// Removes every entry of the folder whose name begins with the prefix, and nothing else. An
// entry that cannot be removed stays for the next run to try again.
void removeLeftovers(const QString& folder, const QString& prefix);
