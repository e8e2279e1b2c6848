// Which entries of a checkout count as the build's files, in a real clone: untracked and
// ignored ones, whole folders as one, but never the hidden names at its top, the game's files
// or the installed app.
#include "engine/InstallRecord.h"
#include "engine/actions/BuildFiles.h"
#include "engine/WorkGit.h"
#include "engine/steps/Steps.h"
#include "support/SourceWorld.h"
#include "support/StepThread.h"

#include <QFile>
#include <QTest>

class BuildFilesTest : public QObject {
    Q_OBJECT

private slots:
    void entries_data()
    {
        QTest::addColumn<QStringList>("made");  // files (or folders, ending in "/") made after the clone
        QTest::addColumn<QString>("inside");    // "game" or "app": which of them lives in the checkout
        QTest::addColumn<QStringList>("build"); // the build's files found
        QTest::newRow("a build folder") << QStringList { "build/macos/a.o", "build/b.o" } << "" << QStringList { "build" };
        QTest::newRow("an ignored file beside tracked ones") << QStringList { "cache.o" } << "" << QStringList { "cache.o" };
        QTest::newRow("an empty folder") << QStringList { "empty/" } << "" << QStringList { "empty" };
        QTest::newRow("hidden names at the top stay")
            << QStringList { ".DS_Store", ".quorvale-clone-1-2-Ab12Cd/x" } << "" << QStringList {};
        QTest::newRow("hidden names deeper are the build's") << QStringList { "build/.cache/x" } << "" << QStringList { "build" };
        QTest::newRow("the game's folder stays")
            << QStringList { "Games/VORNHOLM/vornholm/workingdir/data/x", "out/y" } << "game" << QStringList { "out" };
        QTest::newRow("the installed app stays")
            << QStringList { "build/macos/Quorvale.app/Contents/MacOS/Quorvale", "obj/z.o" } << "app" << QStringList { "obj" };
    }
    void entries()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, inside);
        QFETCH(QStringList, build);
        SourceWorld world;
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QFile exclude(world.work + "/.git/info/exclude");
        QVERIFY(exclude.open(QIODevice::Append));
        exclude.write("*.o\n");
        exclude.close();
        for (const QString& entry : made)
            entry.endsWith('/') ? world.home.make("Quorvale/" + entry) : world.home.write("Quorvale/" + entry, "x");
        if (inside == "game")
            installer->setGameDir(world.work + "/Games/VORNHOLM");
        if (inside == "app")
            QCOMPARE(writeInstallRecord(installer->settings.support,
                                        { world.work + "/build/macos/Quorvale.app", std::nullopt, QDateTime::currentDateTimeUtc() }),
                     std::nullopt);

        QStringList found;
        QCOMPARE(runStep(*installer, [&found](RunHost& host) { found = buildFiles(host, WorkGit(host, host.workDir())); }),
                 std::nullopt);

        QStringList expected;
        for (const QString& name : build)
            expected.append(world.work + "/" + name);
        found.sort();
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(BuildFilesTest)
#include "build_files_test.moc"
