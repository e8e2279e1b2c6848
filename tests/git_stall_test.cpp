// A git:// server that takes the connection and then sends nothing: git has no limit of its own
// for that protocol, so the installer's git reaches it through the installer's own relay, which
// ends the transfer once the stall time has passed without a byte. The stall time is a setting,
// a few seconds here.
#include "engine/steps/Steps.h"
#include "support/SilentServer.h"
#include "support/SourceWorld.h"
#include "support/StepThread.h"

#include <QTest>

class GitStallTest : public QObject {
    Q_OBJECT

private slots:
    void aStalledGitServerEndsTheClone()
    {
        SilentServer server;
        QVERIFY(server.listening());
        SourceWorld world;
        auto installer = world.installer();
        installer->settings.stallTime = std::chrono::seconds(2);
        installer->settings.programs.gitRelay = QStringLiteral(INSTALLER_PROGRAM);
        installer->settings.repo = server.url(QStringLiteral("port.git")).replace(QStringLiteral("http://"), QStringLiteral("git://"));

        StepThread clone(*installer, steps::source);
        QTRY_VERIFY_WITH_TIMEOUT(server.contacted(), 30'000);
        // Without a limit the clone would wait for ever; the bound only keeps a failure short.
        QTRY_VERIFY_WITH_TIMEOUT(clone.ended(), 60'000);

        const Ending ending = clone.join();
        QCOMPARE(ending.kind, Ending::Kind::failed);
        // The stall is the server's: the failure says so, and where.
        QCOMPARE(ending.message,
                 "Could not download the source from " + installer->settings.repo + ": the server could not be reached");
        QTRY_VERIFY2(installer->log().join('\n').contains(QStringLiteral("sent nothing for 2 seconds")),
                     qPrintable(installer->log().join('\n')));
    }
};

QTEST_GUILESS_MAIN(GitStallTest)
#include "git_stall_test.moc"
