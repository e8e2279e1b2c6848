// Files of random bytes for the benchmarks, so that no file system can share or compress them.
#pragma once

#include <QString>

// Writes `megabytes` MB of random bytes to the file at `path`; false when it cannot.
bool writeRandomFile(const QString& path, qint64 megabytes);
