// Qt's Mac declarations include the SDK's version macros: GNUstep's own are taken first, so
// that Qt does not define them differently before GNUstep's headers come.
#pragma once

#include <GNUstepBase/GSVersionMacros.h>
