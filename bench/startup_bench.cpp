// How long the installer takes from exec to its window mapped, against a minimal Qt window
// built by the same CMake. Needs an X server without a window manager: run it under
// `xvfb-run -a build/bench/startup_bench`. The two programs take turns; each run ends as soon
// as its window is mapped. Prints the medians and the median ratio.
#include "PairedRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int pairs = 15;
constexpr int waitLimitMs = 20000;

// Seconds from the start of the program to the first window it maps; negative when none came.
double secondsToWindow(xcb_connection_t* x, const QByteArray& program)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        char* const argv[] = { const_cast<char*>(program.constData()), nullptr };
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    double seconds = -1;
    pollfd watch { xcb_get_file_descriptor(x), POLLIN, 0 };
    while (seconds < 0 && clock.elapsed() < waitLimitMs) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && seconds < 0)
                seconds = double(clock.nsecsElapsed()) / 1e9;
            std::free(event);
        }
        if (seconds < 0)
            ::poll(&watch, 1, 5);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return seconds;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "No X server: run this under xvfb-run -a\n");
        return 1;
    }
    // Every window mapped on the screen is announced to us.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // A home of its own, so the installer reads no settings and finds no game of the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const QString bench = QCoreApplication::applicationDirPath();
    const QByteArray installer = (bench + QStringLiteral("/../quorvale-installer")).toLocal8Bit();
    const QByteArray minimal = (bench + QStringLiteral("/minimal_window")).toLocal8Bit();

    secondsToWindow(x, installer); // warm-up
    secondsToWindow(x, minimal);
    std::vector<double> installerSeconds, minimalSeconds, ratios;
    for (int i = 0; i < pairs; ++i) {
        const double a = secondsToWindow(x, installer);
        const double b = secondsToWindow(x, minimal);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "A window did not appear within %d ms\n", waitLimitMs);
            return 1;
        }
        installerSeconds.push_back(a);
        minimalSeconds.push_back(b);
        ratios.push_back(a / b);
    }
    std::printf("exec to window mapped: %d pairs, medians %.3f s against %.3f s, ratio %.2f (%.2f to %.2f)\n", pairs,
                median(installerSeconds), median(minimalSeconds), median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    xcb_disconnect(x);
    return 0;
}
