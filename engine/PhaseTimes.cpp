#include "PhaseTimes.h"

#include "FileSystem.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QString keyOf(BuildKind kind)
{
    return kind == BuildKind::first ? QStringLiteral("first") : QStringLiteral("update");
}

QJsonObject readObject(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Ours is a few hundred bytes: a far larger file is something else, and is not read whole.
    const QByteArray bytes = in.read(64 * 1024);
    return QJsonDocument::fromJson(bytes).object();
}

double seconds(BuildClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// A phase may end this late before the figure gives way: within it the figure is "about 1
// minute" off at most, the rounding it is shown with.
constexpr double lateGraceSeconds = 60;

// What the estimate leaves at `now`: the rest of the current phase, none of it once it is late,
// and the phases after it.
double remaining(const BuildEstimate& estimate, BuildClock::time_point now)
{
    return std::max(0.0, seconds(estimate.phaseEnds - now)) + estimate.laterSeconds;
}

BuildClock::duration durationOf(double value)
{
    return std::chrono::duration_cast<BuildClock::duration>(std::chrono::duration<double>(value));
}

}

PhaseSeconds typicalPhases()
{
    // Minutes: tools, libraries, game files, translating, FFmpeg, shaders, compiling, done.
    const PhaseSeconds minutes { 1, 3, 1, 10, 5, 2, 8, 0 };
    PhaseSeconds result {};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = minutes[i] * 60;
    return result;
}

PhaseSeconds expectedPhases(const QString& file, BuildKind kind)
{
    return readPhaseTimes(file, kind).value_or(typicalPhases());
}

std::optional<PhaseSeconds> readPhaseTimes(const QString& file, BuildKind kind)
{
    const QJsonArray list = readObject(file).value(keyOf(kind)).toArray();
    if (list.size() != phaseCount)
        return std::nullopt;
    PhaseSeconds times {};
    for (int i = 0; i < phaseCount; ++i) {
        const QJsonValue value = list[i];
        // A day per phase is more than any build takes: anything beyond is not a measurement.
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < 0
            || value.toDouble() > 86400)
            return std::nullopt;
        times[size_t(i)] = value.toDouble();
    }
    if (std::accumulate(times.begin(), times.end(), 0.0) <= 0)
        return std::nullopt;
    return times;
}

bool writePhaseTimes(const QString& file, BuildKind kind, const PhaseSeconds& times)
{
    QJsonObject all = readObject(file);
    QJsonArray list;
    for (double time : times)
        list.append(time);
    all.insert(keyOf(kind), list);
    if (makeFolders(QFileInfo(file).path()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return out.commit();
}

QString phaseTimesFile(const QString& supportFolder)
{
    return joinPath(supportFolder, QStringLiteral("build-times.json"));
}

double secondsLeft(const PhaseSeconds& expected, int phase, double secondsInPhase)
{
    const size_t current = size_t(std::clamp(phase, 1, phaseCount) - 1);
    double left = std::max(0.0, expected[current] - secondsInPhase);
    for (size_t i = current + 1; i < expected.size(); ++i)
        left += expected[i];
    return left;
}

BuildEstimate enterPhase(const PhaseSeconds& expected, int phase, BuildClock::time_point now,
                         const std::optional<BuildEstimate>& before)
{
    if (before && before->phase == phase)
        return *before;
    const double thisPhase = expected[size_t(std::clamp(phase, 1, phaseCount) - 1)];
    double total = secondsLeft(expected, phase, 0);
    if (before)
        total = std::min(total, remaining(*before, now));
    const double phasePart = std::min(thisPhase, total);
    return { phase, now + durationOf(phasePart), total - phasePart };
}

std::optional<int> minutesLeft(const BuildEstimate& estimate, BuildClock::time_point now)
{
    if (seconds(now - estimate.phaseEnds) > lateGraceSeconds)
        return std::nullopt;
    return std::max(1, int(std::ceil(remaining(estimate, now) / 60)));
}

PhaseClock::PhaseClock(BuildClock::time_point start)
    : since_(start)
{
}

void PhaseClock::enter(int phase, BuildClock::time_point now)
{
    spent_[size_t(phase_ - 1)] += seconds(now - since_);
    phase_ = std::clamp(phase, 1, phaseCount);
    since_ = now;
}

PhaseSeconds PhaseClock::finish(BuildClock::time_point end) const
{
    PhaseSeconds spent = spent_;
    spent[size_t(phase_ - 1)] += seconds(end - since_);
    return spent;
}
