// Cloning a whole folder in one call: the copy shares the original's blocks until either
// changes, so it costs no time and no room. Each system answers in a file of its own, which the
// build chooses. Any thread.
#pragma once

#include <QString>

#include <system_error>

namespace platform {

// Clones the folder at `from` with everything in it to `to`, which must not exist. not_supported
// where the volume or the system has no clones, cross_device_link when the two are on different
// volumes; any other error is the system's own.
std::error_code cloneTree(const QString& from, const QString& to);

}
