// The room files take and the sizes people read: a table of sizes, and a small tree on disk
// with a link whose target must not count.
#include "engine/actions/Room.h"
#include "engine/Language.h"
#include "engine/TreeWalk.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Checks size texts against a table of byte counts, the removal line in both languages, and the
// bytes counted and freed for a tree that holds links. The tree is measured first and removed
// afterwards, so that the freed figure can be held against the measured one.
class RoomTest : public QObject {
    Q_OBJECT

private slots:
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0 KB";
        QTest::newRow("a few bytes") << qint64(499) << "0 KB";
        QTest::newRow("kilobytes") << qint64(120'400) << "120 KB";
        // The unit is chosen from the byte count before rounding: 999'999 is still below a
        // million, so it stays in KB and rounds up to 1000 KB, not to 1 MB.
        QTest::newRow("just under a megabyte") << qint64(999'999) << "1000 KB";
        QTest::newRow("megabytes") << qint64(45'400'000) << "45 MB";
        QTest::newRow("just under a gigabyte") << qint64(999'999'999) << "1000 MB";
        QTest::newRow("a gigabyte") << qint64(1'000'000'000) << "1.0 GB";
        QTest::newRow("a build") << qint64(12'345'678'901) << "12.3 GB";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // The leading :: reaches the free function, which this slot's own name hides.
        QCOMPARE(::sizeText(bytes), text);
    }

    void removedLineInBothLanguages()
    {
        TempHome home;
        const QString path = home.path() + QStringLiteral("/Quorvale/build");
        QCOMPARE(removedLine(path, 2'500'000'000), QStringLiteral("Removed ~/Quorvale/build (2.5 GB)"));
        thai = true;
        QCOMPARE(removedLine(path, 2'500'000'000), QStringLiteral("ลบ ~/Quorvale/build แล้ว (2.5 GB)"));
        thai = false;
    }

    void treeCountsItsFilesAndNotWhatLinksPointTo()
    {
        TempHome home;
        const QByteArray block(200'000, 'x');
        home.write(QStringLiteral("tree/a.bin"), block);
        home.write(QStringLiteral("tree/deeper/b.bin"), block);
        const QString outside = home.write(QStringLiteral("outside/big.bin"), QByteArray(2'000'000, 'y'));
        QVERIFY(QFile::link(outside, home.path() + QStringLiteral("/tree/link")));
        QVERIFY(QFile::link(home.path() + QStringLiteral("/outside"), home.path() + QStringLiteral("/tree/folder-link")));

        const qint64 tree = bytesIn(home.path() + QStringLiteral("/tree"));
        // Two files of 200'000 bytes give the lower bound. The slack above it leaves space for
        // what a file system adds, while following either link would add 2'000'000 and break the
        // upper bound.
        QVERIFY2(tree >= 400'000 && tree < 600'000, qPrintable(QString::number(tree)));
        QVERIFY(bytesIn(home.path() + QStringLiteral("/tree/a.bin")) >= 200'000);
        QCOMPARE(bytesIn(home.path() + QStringLiteral("/missing")), qint64(0));

        // Removal must free exactly what bytesIn counted, and take the links without their
        // targets.
        QCOMPARE(removeTree(home.path() + QStringLiteral("/tree"), [] { return false; }).freed, tree);
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/tree")));
        QVERIFY(QFileInfo::exists(outside));
    }
};

QTEST_GUILESS_MAIN(RoomTest)
#include "room_test.moc"
