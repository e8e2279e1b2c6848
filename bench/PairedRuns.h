// Times child programs from outside, as whole processes, for the benchmarks run by hand. Each
// program is started by absolute path; a benchmark's main thread owns every run.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct Figures {
    double seconds = 0; // wall time from the first start to the last end
    double peakMiB = 0; // largest resident size of the first program
};

// The middle value; the mean of the two middle ones for an even count.
double median(std::vector<double> values);

// Runs the programs as one pipeline: each one's output goes into the next, the last one's to
// the null device.
Figures runPipeline(const std::vector<QStringList>& programs);

// Runs a and b in turn, a b a b ..., and prints each one's median and the median of the ratios
// a/b pair by pair, so that a drift of the machine's speed touches both sides alike.
void comparePaired(const QString& what, int pairs, const std::function<Figures()>& a,
                   const std::function<Figures()>& b);
