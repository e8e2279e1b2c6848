// The ending on signals, set up as main sets it up: the programs this process starts (the help
// link's opener, the installed app, a run's child) get the ending signals as any program does,
// neither blocked nor ignored, so that Ctrl-C or kill reaches them; and the children's end that
// a signal and a confirmed quit share.
#include "app/Startup.h"
#include "engine/ChildProcess.h"
#include "engine/Ending.h"
#include "support/Processes.h"
#include "support/StepThread.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

enum class Starter { qtDetached, spawnOnLaterThread };

const char* const sleeper = "/bin/sleep";

// Starts a program that waits a long time, the way the starter does; 0 when it could not.
qint64 startSleeper(Starter starter)
{
    if (starter == Starter::qtDetached) {
        // What opening a link or the installed app does: from the main thread, the mask as it is.
        qint64 pid = 0;
        return QProcess::startDetached(QString::fromLatin1(sleeper), { QStringLiteral("60") }, {}, &pid) ? pid : 0;
    }
    // A thread started after the set-up, spawning with no attributes: the mask and the
    // signals' handling pass on unchanged.
    pid_t pid = 0;
    std::thread([&pid] {
        char* const argv[] = { const_cast<char*>(sleeper), const_cast<char*>("60"), nullptr };
        if (::posix_spawn(&pid, sleeper, nullptr, nullptr, argv, environ) != 0)
            pid = 0;
    }).join();
    return pid;
}

}

Q_DECLARE_METATYPE(Starter)

class EndingTest : public QObject {
    Q_OBJECT

private slots:
    void childrenTakeTheEndingSignals_data()
    {
        QTest::addColumn<Starter>("starter");
        QTest::addColumn<int>("signal");
        for (Starter starter : { Starter::qtDetached, Starter::spawnOnLaterThread }) {
            const char* how = starter == Starter::qtDetached ? "detached by Qt" : "spawned on a later thread";
            for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE })
                QTest::addRow("%s, %s", how, strsignal(signal)) << starter << signal;
        }
    }
    void childrenTakeTheEndingSignals()
    {
        QFETCH(Starter, starter);
        QFETCH(int, signal);
        const qint64 pid = startSleeper(starter);
        QVERIFY(pid > 0);
        const auto cleanup = qScopeGuard([pid] {
            if (alive(pid))
                ::kill(pid_t(pid), SIGKILL);
            ::waitpid(pid_t(pid), nullptr, 0);
        });
        QTRY_VERIFY(alive(pid));

        QCOMPARE(::kill(pid_t(pid), signal), 0);

        // A signal held back or ignored would leave it sleeping.
        QTRY_VERIFY_WITH_TIMEOUT(!alive(pid), 10'000);
        if (starter == Starter::spawnOnLaterThread) {
            int status = 0;
            QCOMPARE(::waitpid(pid_t(pid), &status, 0), pid_t(pid));
            QVERIFY(WIFSIGNALED(status));
            QCOMPARE(WTERMSIG(status), signal);
        }
    }

    // Last: no child starts in this process after it.
    void childrenEndForGood()
    {
        const ChildSpec spec { QString::fromLatin1(sleeper), { QStringLiteral("60") }, {}, std::nullopt, false, false };
        QString error;
        std::optional<ChildProcess> running = ChildProcess::start(spec, error);
        QVERIFY2(running, qPrintable(error));

        ending::endChildrenForGood();

        QVERIFY(running->hasExited());
        QCOMPARE(running->wait(), ExitStatus::signalled(SIGTERM));
        QVERIFY(!ChildProcess::start(spec, error));
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ECANCELED)));
    }
};

int main(int argc, char** argv)
{
    // First, as in the program: before the application object, and for a headless run, whose
    // output's reader may go away.
    prepareProcess(true);
    QCoreApplication app(argc, argv);
    EndingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ending_test.moc"
