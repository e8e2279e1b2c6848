// How the window holds up under a build's flood of output: 200,000 lines are said from a
// background thread while the window is shown (offscreen), once with the log panel hidden and
// once with it shown. Prints, for each, the longest stall of the main thread's event loop and
// the time until the last line has reached the log, and the peak memory of the process.
#include "app/MainWindow.h"
#include "engine/Installer.h"
#include "engine/RunHost.h"
#include "ui/Appearance.h"
#include "ui/InstallerView.h"
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int lineCount = 200'000;

struct Figures {
    double longestStallMs = 0; // wall clock, so it includes time the thread waited for a core
    double longestBusyMs = 0;  // the main thread's own processor time in its longest turn
    double totalMs = 0;
    qsizetype logLines = 0;
};

qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Figures flood(bool showLog)
{
    SystemDialogs dialogs;
    Installer inst;
    MainWindow window(inst, dialogs, [] { return true; });
    window.view()->setShowLog(showLog);
    window.show();
    QCoreApplication::processEvents();

    int arrived = 0;
    QObject::connect(&inst, &Installer::logAppended, [&](int count) { arrived += count; });

    // A zero-interval timer fires once per turn of the event loop: the gap between two firings
    // is how long the loop was busy with everything else (applying lines, layout, painting).
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    qint64 lastCpu = threadCpuNs();
    qint64 longestStall = 0;
    qint64 longestBusy = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        longestStall = std::max(longestStall, now - lastTurn);
        longestBusy = std::max(longestBusy, cpu - lastCpu);
        lastTurn = now;
        lastCpu = cpu;
    });

    clock.start();
    turn.start();
    // Said on the run's thread, as a build's lines are.
    inst.perform([](RunHost& host) {
        for (int i = 0; i < lineCount; ++i)
            host.say(QStringLiteral("[%1/2140] Building CXX object src/game/CMakeFiles/vornholm.dir/sub_%2.cpp.o")
                         .arg(i % 2140)
                         .arg(0x401000 + i * 16, 0, 16));
    });
    while (arrived < lineCount)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const qint64 total = clock.nsecsElapsed();
    turn.stop();
    return { double(longestStall) / 1e6, double(longestBusy) / 1e6, double(total) / 1e6, inst.log().size() };
}

long peakKilobytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
#ifdef Q_OS_MACOS
    return usage.ru_maxrss / 1024; // the Mac counts bytes, Linux kilobytes
#else
    return usage.ru_maxrss;
#endif
}

}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("CFFIXED_USER_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    useDarkAppearance(app);

    const Figures hidden = flood(false);
    const long hiddenPeak = peakKilobytes();
    const Figures shown = flood(true);
    std::printf("%d lines said from a background thread\n", lineCount);
    const auto print = [](const char* name, const Figures& figures, long peak) {
        std::printf("log panel %s: longest main-thread stall %.1f ms (busy %.1f ms of processor time), total %.0f ms, "
                    "%lld lines kept, peak memory %ld MB\n",
                    name, figures.longestStallMs, figures.longestBusyMs, figures.totalMs, (long long)figures.logLines,
                    peak / 1024);
    };
    print("hidden", hidden, hiddenPeak);
    print("shown ", shown, peakKilobytes());
    return 0;
}
