// What a child program holds of this process's descriptors: none of the output pipes that
// another thread makes at the same moment, and this process's input only when it is to
// inherit it.
#include "engine/ChildProcess.h"
#include "engine/platform/Spawn.h"

#include <QScopeGuard>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

struct Finished {
    bool started = false;
    QByteArray output;
    ExitStatus status;
};

Finished runChild(const ChildSpec& spec)
{
    Finished finished;
    QString error;
    std::optional<ChildProcess> child = ChildProcess::start(spec, error);
    if (!child)
        return finished;
    finished.started = true;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(child->output(), buffer, sizeof buffer);
        if (got > 0)
            finished.output.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    finished.status = child->wait();
    return finished;
}

// The descriptors a child starts with, as ls lists /dev/fd (the one it reads that folder
// through is among them).
QByteArray descriptorsOfAChild()
{
    return runChild({ "/bin/ls", { "/dev/fd/" }, {}, std::nullopt, true, false }).output;
}

// Runs the body with the standard input replaced by the given descriptor, or closed for -1.
template <typename Body>
void withInput(int input, Body body)
{
    const int saved = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    QVERIFY(saved >= 0);
    const auto restore = qScopeGuard([saved] {
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
    });
    if (input < 0)
        ::close(STDIN_FILENO);
    else
        QVERIFY(::dup2(input, STDIN_FILENO) == STDIN_FILENO);
    body();
}

}

class ChildDescriptorsTest : public QObject {
    Q_OBJECT

private slots:
    void noOutputPipeReachesAChildStartedMeanwhile()
    {
        const QByteArray alone = descriptorsOfAChild();
        const QByteArrayList listed = alone.split('\n');
        QVERIFY2(listed.contains("1") && listed.contains("2"), alone.constData());

        // One thread makes pipes as fast as it can while this one starts children: a pipe whose
        // ends were marked only after it was made would now and then show up in a listing.
        std::atomic<bool> done { false };
        std::atomic<int> made { 0 };
        std::thread maker([&] {
            int ends[2];
            while (!done) {
                if (!platform::makeOutputPipe(ends))
                    continue;
                ::close(ends[0]);
                ::close(ends[1]);
                ++made;
            }
        });
        constexpr int children = 200;
        QByteArrayList differing;
        for (int child = 0; child < children; ++child) {
            const QByteArray seen = descriptorsOfAChild();
            if (seen != alone)
                differing.append(seen);
        }
        done = true;
        maker.join();
        QVERIFY(made > 0);
        QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 children held more than %3: %4")
                                                      .arg(differing.size())
                                                      .arg(children)
                                                      .arg(QString::fromLatin1(alone).simplified(),
                                                           QString::fromLatin1(differing.value(0)).simplified())));
    }

    void inputIsInheritedOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("inherit");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("inherited") << true << QByteArray("given\n");
        QTest::newRow("the null device") << false << QByteArray();
    }

    void inputIsInheritedOnlyWhenAsked()
    {
        QFETCH(bool, inherit);
        QFETCH(QByteArray, expected);
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        QCOMPARE(::write(ends[1], "given\n", 6), ssize_t(6));
        ::close(ends[1]);
        withInput(ends[0], [&] {
            const Finished cat = runChild({ "/bin/cat", {}, {}, std::nullopt, true, inherit });
            QVERIFY(cat.started);
            QCOMPARE(cat.output, expected);
            QVERIFY(cat.status.succeeded());
        });
        ::close(ends[0]);
    }

    void aChildStartsWhenTheInputToInheritIsClosed()
    {
        withInput(-1, [] {
            // cat finds no input to read: it starts, and fails.
            const Finished cat = runChild({ "/bin/cat", {}, {}, std::nullopt, true, true });
            QVERIFY(cat.started);
            QVERIFY(!cat.status.succeeded());
        });
    }
};

QTEST_GUILESS_MAIN(ChildDescriptorsTest)
#include "child_descriptors_test.moc"
