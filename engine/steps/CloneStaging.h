// The hidden staging folder in the work folder that every fresh clone goes through, so that a
// ".git" there always means a whole checkout; leftovers of a run cut short are known by its fixed
// name prefix alone. Plain file-system calls for the source step, on the pipeline thread.
#pragma once

#include <QString>

// How a change in the work folder went.
struct Staging {
    enum class Result { done, nameTaken, failed };
    Result result = Result::done;
    QString path;   // the staging folder made or marked
    QString reason; // the system's reason when it failed
};

// Makes a new, empty staging folder in the work folder. The clone goes there, the folder is
// marked finished, then its entries are moved up.
Staging makeStaging(const QString& work);

// Marks a staging folder whose clone has finished, by renaming it.
Staging markFinished(const QString& staging);

// Moves every entry of a finished staging folder up into the work folder, ".git" last, then
// removes the empty staging folder. When a name is already taken there nothing is moved.
Staging moveUp(const QString& finished, const QString& work);

// Finishes what a run cut short left: without a checkout in the work folder, a finished clone
// is moved up; then every other staging folder is removed. Only names with the prefix are touched.
Staging recoverStaging(const QString& work);
