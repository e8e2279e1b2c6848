// Work that may throw, turned into how it ended: nothing when it returned, else the failure,
// a Failed as it was thrown and any other exception as a Failed with its description. The one
// place where the pipeline, the actions and the command line catch. Any thread.
#pragma once

#include "Failed.h"

#include <functional>
#include <optional>

std::optional<Failed> attempt(const std::function<void()>& work);
