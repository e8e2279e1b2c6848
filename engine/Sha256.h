// SHA-256 of a file with the system's own fast implementation, read in fixed slices so that
// memory does not grow with the file. A plain function, callable from any thread.
#pragma once

#include <QString>

#include <optional>

// 64 lower-case hex digits, or nothing when the file cannot be read to its end.
std::optional<QString> fileSha256(const QString& path);
