// The hidden staging folder in the work folder that every fresh clone goes through, so that a
// ".git" there always means a whole checkout. Its names are staging of one kind (Staging.h), so
// only what a run that has ended left is finished or removed. Plain file-system calls for the
// source step, on the pipeline thread.
#pragma once

#include <QString>

// How a change in the work folder went.
struct CloneChange {
    enum class Result { done, nameTaken, failed };
    Result result = Result::done;
    QString path;   // the staging folder made or marked
    QString reason; // the system's reason when it failed
};

// Makes a new, empty staging folder in the work folder. The clone goes there, the folder is
// marked finished, then its entries are moved up.
CloneChange makeCloneStaging(const QString& work);

// Marks a staging folder whose clone has finished, by renaming it.
CloneChange markFinished(const QString& staging);

// Moves every entry of a finished staging folder up into the work folder, ".git" last, then
// removes the empty staging folder. When a name is already taken there nothing is moved.
CloneChange moveUp(const QString& finished, const QString& work);

// Finishes what a run that has ended left: without a checkout in the work folder, its finished
// clone (or one an earlier run of this process left) is moved up; then the staging folders of
// ended runs are removed. Staging of a run that goes on (another user's, in a shared work
// folder) and every other name stay.
CloneChange recoverStaging(const QString& work);
