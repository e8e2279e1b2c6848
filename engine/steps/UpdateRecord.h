// The update under way, written inside ".git" before the working tree changes and removed once
// the checkout and its branch are at the new commit: a record left behind means an update that
// a kill, a power cut or a full disk cut short, for the next run to finish. Plain file calls,
// on the pipeline thread.
#pragma once

#include <QString>

#include <optional>

struct UpdateRecord {
    QString from; // the commit the working tree was at
    QString to;   // the commit it is being brought to
};

std::optional<UpdateRecord> readUpdateRecord(const QString& gitDir);
// Written whole or not at all; the system's reason when it could not be.
std::optional<QString> writeUpdateRecord(const QString& gitDir, const UpdateRecord& record);
void removeUpdateRecord(const QString& gitDir);
