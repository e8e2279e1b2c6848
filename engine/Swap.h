// Putting a finished copy in place in one step, for the steps that stage a tool or the app
// beside its place. Plain file-system work on any thread; the caller owns both paths.
#pragma once

#include <QString>

#include <system_error>

// Puts the file or folder at `from` in the place of `to` in one step, so that `to` is never
// missing or half there; what was at `to` is left in the folder of `from` for the caller to
// remove. Both must be on one volume. The system's error on failure, with `to` as it was.
std::error_code swapInto(const QString& from, const QString& to);

// The same for volumes that cannot exchange two names: what was at `to` is moved aside to
// `from` + ".previous" first, and moved back when the new one cannot take its place.
std::error_code swapByRenames(const QString& from, const QString& to);
