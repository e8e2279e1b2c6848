// Staging: a new copy of something (a clone, an unpacked tool, the app) is made whole in a hidden
// folder beside its place and only then renamed or swapped in, so that a run cut short never
// leaves half a copy in place. A staging name is its kind (a fixed prefix), its owner (the process
// id and that process's start time) and a random part: "<kind><pid>-<start>-Ab12Cd". Any later
// run, of this user or another one sharing the folder, sweeps only staging whose owner has ended.
// Plain file-system calls on any thread.
//
// Names of a kind without an owner were made by earlier versions, which recorded none. They are
// never swept: their maker may be another user's older installer still copying into the shared
// Applications folder, and nothing here can tell. Such a leftover costs room, never a run.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <system_error>

// Makes the folder and its missing parents, then a new, empty staging folder of the kind in it,
// owned by this process; its path in `made`. Nothing on success, else the system's reason.
std::optional<QString> makeStaging(const QString& folder, const QString& kind, QString& made);

// The names in the folder of staging of the kind whose owner has ended.
QStringList abandonedStaging(const QString& folder, const QString& kind);

// The names in the folder of staging of the kind that this process made. A process makes one
// run at a time, so when a run starts these are what its earlier runs left.
QStringList ownStaging(const QString& folder, const QString& kind);

// Removes every staging of the kind in the folder whose owner has ended, and nothing else. What
// cannot be removed stays for a later run to try again.
void sweepStaging(const QString& folder, const QString& kind);

// A staging folder this process makes and owns for the object's life; it goes, with whatever it
// holds then (after a swap, the old copy), when the object goes.
class StagingFolder {
public:
    StagingFolder(const QString& folder, const QString& kind);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Empty when it could not be made.
    const QString& path() const { return path_; }
    // The system's reason when it could not be made.
    const std::optional<QString>& failure() const { return failure_; }

private:
    QString path_;
    std::optional<QString> failure_;
};

// Puts the file or folder at `from` in the place of `to` in one step, so that `to` is never
// missing or half there; what was at `to` is left in the folder of `from` for the caller to
// remove. Both must be on one volume. The system's error on failure, with `to` as it was.
std::error_code swapInto(const QString& from, const QString& to);

// The same for volumes that cannot exchange two names: what was at `to` is moved aside to
// `from` + ".previous" first, and moved back when the new one cannot take its place.
std::error_code swapByRenames(const QString& from, const QString& to);
