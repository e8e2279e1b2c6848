/*
 * Starts child programs with fork and exec, joins them by pipes, and boils their wall time and
 * peak memory down to one printed comparison. runPipeline starts the programs from left to right,
 * handing each pipe's read end to the next, then waits for them in the same order. comparePaired
 * alternates two such measurements and condenses the figures with median.
 */
#include "PairedRuns.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t startWith(const QStringList& program, int input, int output)
{
    std::vector<QByteArray> words;
    for (const QString& word : program)
        words.push_back(word.toLocal8Bit());
    // These pointers lead into words, which must stay alive and unchanged until execv. Both lists
    // are built before the fork, which leaves the child only plain system calls.
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (input != STDIN_FILENO)
            ::dup2(input, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // There must be at least one value. Seven values give index 3; four give the mean of indexes 1
    // and 2.
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Figures runPipeline(const std::vector<QStringList>& programs)
{
    // Open both ways, as it is the first program's input and the last one's output.
    const int null = ::open("/dev/null", O_RDWR);
    std::vector<pid_t> started;
    QElapsedTimer clock;
    clock.start();
    int input = null;
    for (size_t i = 0; i < programs.size(); ++i) {
        int ends[2] = { -1, -1 };
        const bool last = i + 1 == programs.size();
        if (!last && ::pipe(ends) != 0)
            return {};
        started.push_back(startWith(programs[i], input, last ? null : ends[1]));
        if (input != null)
            ::close(input);
        // While the parent holds the write end, a program reading to the end of its input never
        // finishes, and the wait below would hang.
        if (!last) {
            ::close(ends[1]);
            input = ends[0];
        }
    }
    Figures figures;
    for (size_t i = 0; i < started.size(); ++i) {
        int status = 0;
        rusage usage {};
        ::wait4(started[i], &status, 0, &usage);
        // Linux counts ru_maxrss in kilobytes, so 204800 becomes 200 MiB.
        if (i == 0)
            figures.peakMiB = double(usage.ru_maxrss) / 1024;
    }
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    ::close(null);
    return figures;
}

void comparePaired(const QString& what, int pairs, const std::function<Figures()>& a,
                   const std::function<Figures()>& b)
{
    a(); // warm-up: the caches hold the programs and their files from here on
    b();
    std::vector<double> aSeconds, bSeconds, ratios, aPeak, bPeak;
    for (int i = 0; i < pairs; ++i) {
        const Figures first = a();
        const Figures second = b();
        aSeconds.push_back(first.seconds);
        bSeconds.push_back(second.seconds);
        aPeak.push_back(first.peakMiB);
        bPeak.push_back(second.peakMiB);
        // 2 s against 4 s gives 0.5: below 1, a was the faster.
        ratios.push_back(first.seconds / second.seconds);
    }
    std::printf("%s: %d pairs, medians %.3f s against %.3f s, ratio %.2f (%.2f to %.2f); peak memory %.1f MiB "
                "against %.1f MiB\n",
                qPrintable(what), pairs, median(aSeconds), median(bSeconds), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
                *std::max_element(aPeak.begin(), aPeak.end()), *std::max_element(bPeak.begin(), bPeak.end()));
    std::fflush(stdout);
}
