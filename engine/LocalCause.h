// Why writing into a folder failed on this computer rather than on the network, so that a
// failure names the cause the user can act on. Plain functions, any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

enum class LocalCause { diskFull, notPermitted, readOnly };

// The cause a program's output names, in the system's words ("No space left on device").
std::optional<LocalCause> localCauseIn(const QStringList& lines);

// The cause named in the output, else the one a small write into the folder meets now.
std::optional<LocalCause> localCauseOf(const QStringList& lines, const QString& folder);

// The cause and what to do about it, in the interface language.
QString explain(LocalCause cause);
