// The hidden folder inside the work folder that every fresh clone goes through, so that a
// ".git" in the work folder always stands beside a whole checkout: the clone is made there,
// marked finished by a rename, then moved up with ".git" last. A run cut short leaves it
// behind under its fixed name prefix, and the next run recognises it by that prefix alone.
// Plain file-system work for the source step, on the pipeline thread.
#pragma once

#include <QString>

// How a change in the work folder went.
struct Staging {
    enum class Result { done, nameTaken, failed };
    Result result = Result::done;
    QString path;   // the staging folder made or marked
    QString reason; // the system's reason when it failed
};

// Makes a new, empty staging folder in the work folder.
Staging makeStaging(const QString& work);

// Marks a staging folder whose clone has finished, by renaming it.
Staging markFinished(const QString& staging);

// Moves every entry of a finished staging folder up into the work folder, ".git" last, then
// removes the empty staging folder. When a name is already taken there nothing is moved.
Staging moveUp(const QString& finished, const QString& work);

// Finishes what a run cut short left: without a checkout in the work folder, a finished clone
// is moved up; then every other staging folder is removed. Only names with the prefix are touched.
Staging recoverStaging(const QString& work);
