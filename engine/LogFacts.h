// What the saved log's header says that takes a child program or a look at a volume to learn,
// as the last run or action found it: published with the model, read by the header.
#pragma once

#include "InstallRecord.h"

#include <QString>

#include <optional>

struct LogFacts {
    std::optional<QString> tools;  // the first line of the tools' probe: the Mac's tools path
    std::optional<double> freeGB;  // on the work folder's volume
    std::optional<QString> commit; // the work folder's checkout
    std::optional<InstallRecord> installed;
};
