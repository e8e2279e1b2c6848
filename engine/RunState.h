// The model's published fields that only a run or an action writes, as one plain value: they
// hand their changes over as edits of it, applied on the main thread in the order they were made.
#pragma once

#include "InstallRecord.h"
#include "LogFacts.h"
#include "PhaseTimes.h"
#include "UpdateNews.h"

#include <QString>
#include <optional>

struct RunState {
    bool running = false;
    bool finished = false;
    std::optional<QString> failure;
    // What the user can do about the failure, when its message does not say it already.
    std::optional<QString> failureHint;
    // What the user should know about a run that went through anyway, such as a build of the
    // source already there because the update could not be downloaded.
    std::optional<QString> warning;
    // The log line that shows the failure's cause, counted back from the log's last line (0) as
    // the log stood when the failure was published (the run adds nothing after it); nothing
    // when no line shows it, and the end of the log is the place to look.
    std::optional<int> failureLine;
    bool needGame = false;
    // What the run waits for the user to do, in the interface language, while it waits.
    std::optional<QString> waitingFor;
    std::optional<QString> installedApp;
    double buildPart = 0;
    // The running build's time left, from the phase times of the last build of its kind.
    std::optional<BuildEstimate> buildEstimate;

    // A newer Quorvale than the installed one, found by the update check.
    std::optional<UpdateNews> update;
    // The build going back would put back, kept when an update replaced it.
    std::optional<KeptBuild> previousBuild;
    // The room the build's files take, measured after a successful install.
    std::optional<qint64> buildBytes;
    // An action the player asked for is under way (freeing the build's room, a removal): what the
    // window says meanwhile.
    std::optional<QString> busy;
    // What the last of those did, or why it failed.
    std::optional<QString> notice;
    // For the saved log's header, as the last run or action found them.
    LogFacts facts;
};
