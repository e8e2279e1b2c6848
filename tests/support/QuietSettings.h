// Settings under which a run can do no harm: every system program is a stand-in that fails at
// once, downloads point at a closed local port, the waits are short, and the support and
// Applications folders are inside the given folder. For tests that press Install without
// meaning to install.
#pragma once

#include "engine/Settings.h"

Settings quietSettings(const QString& folder);
