// The programs that the Mac and the development machines standing in for it call differently:
// the compiler tools' check and installer, the app's copy and what keeps the computer awake.
// Programs::forThisSystem() sets the programs both share, then this fills in the rest.
#pragma once

struct Programs;

namespace platform {

void addSystemPrograms(Programs& programs);

}
