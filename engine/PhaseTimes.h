// How long the build's eight phases take: measured while a build runs (PhaseClock, on the
// pipeline thread), kept after each successful build in a small file in the support folder,
// and turned into the time left of the running build. Plain values and functions; the file
// is read and written on the pipeline thread.
#pragma once

#include "BuildPhases.h"

#include <QString>

#include <array>
#include <chrono>
#include <optional>

using PhaseSeconds = std::array<double, phaseCount>;
using BuildClock = std::chrono::steady_clock;

// A first build starts from nothing; an update builds again over an earlier build, faster.
enum class BuildKind { first, update };

// What a build of this kind took last time, or a spread of the usual 20–40 minutes.
PhaseSeconds expectedPhases(const QString& file, BuildKind kind);

// The usual build, 30 minutes spread over the phases by their usual weight.
PhaseSeconds typicalPhases();

// Nothing when the file is missing, unreadable or holds anything odd for this kind.
std::optional<PhaseSeconds> readPhaseTimes(const QString& file, BuildKind kind);

// Replaces this kind's times and keeps the other's, in one step; false when it could not.
bool writePhaseTimes(const QString& file, BuildKind kind, const PhaseSeconds& times);

QString phaseTimesFile(const QString& supportFolder);

// Seconds left: the rest of the current phase (1 to 8), none of it when it runs late, and
// every later phase in full.
double secondsLeft(const PhaseSeconds& expected, int phase, double secondsInPhase);

// The running build's time left as the window shows it, counted live: when the current phase
// is expected to end, and what the phases after it are expected to take.
struct BuildEstimate {
    int phase = 1;
    BuildClock::time_point phaseEnds;
    double laterSeconds = 0;
};

// The estimate once a phase begins at `now`: that phase and every later one in full, but never
// more than the estimate before it leaves at that moment, so the time left never rises at a
// phase change (not even when the script goes back to an earlier phase). The phase that is
// already running, announced again, keeps its estimate.
BuildEstimate enterPhase(const PhaseSeconds& expected, int phase, BuildClock::time_point now,
                         const std::optional<BuildEstimate>& before);

// Whole minutes left at `now`, rounded up and at least 1; nothing once the current phase has
// run more than a minute past its expected end, when no honest figure is known.
std::optional<int> minutesLeft(const BuildEstimate& estimate, BuildClock::time_point now);

// The phases of one build as its script announces them. Time before the first announcement
// counts to phase 1; a phase announced again adds to its time.
class PhaseClock {
public:
    explicit PhaseClock(BuildClock::time_point start);

    void enter(int phase, BuildClock::time_point now);
    PhaseSeconds finish(BuildClock::time_point end) const;

private:
    PhaseSeconds spent_ {};
    int phase_ = 1;
    BuildClock::time_point since_;
};
