// The file digest that checks downloads: the same as Qt's own SHA-256 at every size around the
// slices it reads in, and nothing for a path that cannot be read.
#include "engine/Sha256.h"
#include "support/TempHome.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

// Checks fileSha256 against two references: a digest Qt computes in memory from the same random
// bytes, and a fixed literal for "abc", which does not depend on Qt's code being right. Each test
// works in a TempHome of its own, so no file of one row is there in the next. The result is an
// optional, so a failed read is compared as nullopt and not as an empty string.
class Sha256Test : public QObject {
    Q_OBJECT

private slots:
    void matchesQtsDigest_data()
    {
        QTest::addColumn<qsizetype>("size");
        const qsizetype slice = 1024 * 1024;
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        // SHA-256 works in blocks of 64 bytes. After 63 bytes only the first padding byte still
        // fits, so the length goes into a second block.
        QTest::newRow("one block short") << qsizetype(63);
        QTest::newRow("a slice less one") << slice - 1;
        QTest::newRow("one slice") << slice;
        QTest::newRow("a slice and one") << slice + 1;
        // 3,158,073 bytes: three whole slices and a partial one of 12,345.
        QTest::newRow("several slices") << 3 * slice + 12345;
    }
    void matchesQtsDigest()
    {
        QFETCH(qsizetype, size);
        TempHome home;
        QByteArray contents(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            contents[i] = char(QRandomGenerator::global()->bounded(256));
        const QString file = home.write("download.bin", contents);
        const QString expected
            = QString::fromLatin1(QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex());
        QCOMPARE(fileSha256(file), std::optional(expected));
    }

    void knownDigest()
    {
        TempHome home;
        QCOMPARE(fileSha256(home.write("abc.txt", "abc")),
                 std::optional(QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")));
    }

    void nothingForWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.bin";
        QTest::newRow("a folder") << "folder";
    }
    void nothingForWhatCannotBeRead()
    {
        QFETCH(QString, name);
        TempHome home;
        // Made for both rows: "missing" still names nothing, while "folder" names something that
        // exists but has no bytes to read.
        home.make("folder");
        QCOMPARE(fileSha256(home.path() + "/" + name), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(Sha256Test)
#include "sha256_test.moc"
