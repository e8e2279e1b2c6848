// Making folders and removing entries, with the system's reason for a failure.
#include "engine/FileSystem.h"
#include "support/FileContents.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Runs makeFolders, renameEntry and removeEntry on real entries below a TempHome created afresh
// for each run, then checks the disk as well as the answer. makeFolders and renameEntry answer
// nullopt for success and otherwise the system's reason as text, so the failure cases compare
// exact messages.
class FileSystemTest : public QObject {
    Q_OBJECT

private slots:
    void makesFolders_data()
    {
        QTest::addColumn<QString>("file");   // made below the home folder first, if any
        QTest::addColumn<QString>("folder"); // below the home folder
        QTest::addColumn<QString>("reason"); // empty when the folder must be made
        QTest::newRow("missing parents") << "" << "a/b/c" << "";
        QTest::newRow("already there") << "" << "." << "";
        QTest::newRow("a file in its place") << "a" << "a" << "Not a directory";
        QTest::newRow("a file as a parent") << "a" << "a/b" << "Not a directory";
        // The parent "a" is fine; the last name has 300 characters, past the 255 that common file
        // systems allow for one name.
        QTest::newRow("a name too long") << "" << "a/" + QString(300, QLatin1Char('n')) << "File name too long";
    }

    void makesFolders()
    {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        TempHome home;
        if (!file.isEmpty())
            home.write(file, "mine");
        // Turns the row "." into the home folder itself, which is there already.
        const QString path = QDir::cleanPath(home.path() + "/" + folder);
        const std::optional<QString> failure = makeFolders(path);
        if (reason.isEmpty()) {
            QCOMPARE(failure, std::nullopt);
            QVERIFY(QFileInfo(path).isDir());
        } else {
            QCOMPARE(failure, reason);
            QVERIFY(!QFileInfo(path).isDir());
            if (!file.isEmpty())
                QCOMPARE(contentsOf(home.path() + "/" + file), QByteArray("mine"));
        }
    }

    void renamesWithTheReason()
    {
        TempHome home;
        const QString from = home.write("from", "moved");
        QCOMPARE(renameEntry(from, home.path() + "/to"), std::nullopt);
        QCOMPARE(contentsOf(home.path() + "/to"), QByteArray("moved"));
        // The first rename took the source away, so the same source now gives the reason for a
        // missing entry.
        QCOMPARE(renameEntry(from, home.path() + "/again"), QString("No such file or directory"));
    }

    // A link is removed by itself: what it points to stays, even a whole folder.
    void removesALinkNotItsTarget()
    {
        TempHome home;
        home.write("kept/file", "mine");
        QVERIFY(QFile::link(home.path() + "/kept", home.path() + "/link"));
        removeEntry(home.path() + "/link");
        // isSymLink looks at the link itself; exists would follow it and also be false for a link
        // left without a target.
        QVERIFY(!QFileInfo(home.path() + "/link").isSymLink());
        QCOMPARE(contentsOf(home.path() + "/kept/file"), QByteArray("mine"));
        // A real folder, unlike the link, goes with everything below it.
        home.write("gone/deeper/file", "x");
        removeEntry(home.path() + "/gone");
        QVERIFY(!QFileInfo::exists(home.path() + "/gone"));
    }
};

QTEST_GUILESS_MAIN(FileSystemTest)
#include "file_system_test.moc"
