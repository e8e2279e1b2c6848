// The record of what the installer made: written whole and read back, an older record still
// read, keys of other versions kept, and what a damaged or missing record reads as.
#include "engine/InstallRecord.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Writes records through the engine's functions, or puts hand-written JSON at
// Support/installed.json, and then checks what reading gives back. writeInstallRecord and
// amendInstallRecord return std::nullopt on success and the reason as text on failure.
// readInstallRecord gives an optional record, while loadInstallRecord also gives a state that
// tells a damaged file from a missing one. Every test makes its own TempHome, so none depends on
// what another has written.
class InstallRecordTest : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasWritten_data()
    {
        QTest::addColumn<std::optional<QString>>("commit");
        // Qt Test compares the type of each value with the column's when the row is added, so the
        // string is wrapped in std::optional; a bare QString would be refused.
        QTest::newRow("with its commit") << std::optional<QString>(QStringLiteral("0123456789abcdef0123456789abcdef01234567"));
        QTest::newRow("commit unknown") << std::optional<QString>();
    }
    void readsBackWhatWasWritten()
    {
        // The type named here must be the column's exact type, or the fetch ends the test.
        QFETCH(std::optional<QString>, commit);
        TempHome home;
        // The test does not make these folders itself; that is left to writeInstallRecord.
        const QString support = home.path() + QStringLiteral("/Support/Quorvale Installer");
        // The time has no milliseconds, so the comparison below does not depend on whether the
        // stored form keeps them.
        const InstallRecord record { home.path() + QStringLiteral("/Applications/Quorvale.app"), commit,
                                     QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC) };

        QCOMPARE(writeInstallRecord(support, record), std::nullopt);

        const std::optional<InstallRecord> read = readInstallRecord(support);
        QVERIFY(read);
        QCOMPARE(read->app, record.app);
        // Compares the optionals themselves: an unknown commit must come back as std::nullopt,
        // since an optional holding an empty string would not be equal to it.
        QCOMPARE(read->commit, commit);
        QCOMPARE(read->time, record.time);
        // Replaced in one step: nothing but the record is left in the folder.
        QCOMPARE(QDir(support).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("installed.json") });
    }

    void everythingMadeIsReadBack()
    {
        TempHome home;
        const QString support = home.path() + QStringLiteral("/Support");
        InstallRecord record;
        record.app = home.path() + QStringLiteral("/Applications/Quorvale.app");
        record.madeApplications = true;
        // The values go by position: path, cloned, origin, fetched. A member declared between them
        // would shift the ones after it.
        record.work = { home.path() + QStringLiteral("/Games/q"), true, QStringLiteral("https://example.invalid/port.git"),
                        QStringLiteral("0123456789abcdef0123456789abcdef01234567") };
        record.game = home.path() + QStringLiteral("/VORNHOLM");
        record.tools = support + QStringLiteral("/tools");
        QCOMPARE(writeInstallRecord(support, record), std::nullopt);

        const InstallRecordReading read = loadInstallRecord(support);
        // Checked before the fields, because a failed QCOMPARE leaves the function and the record
        // means something only in the state "read".
        QCOMPARE(read.state, InstallRecordReading::State::read);
        QCOMPARE(read.record.app, record.app);
        QVERIFY(read.record.madeApplications);
        QCOMPARE(read.record.work.path, record.work.path);
        QVERIFY(read.record.work.cloned);
        QCOMPARE(read.record.work.origin, record.work.origin);
        QCOMPARE(read.record.work.fetched, record.work.fetched);
        QCOMPARE(read.record.game, record.game);
        QCOMPARE(read.record.tools, record.tools);
    }

    // A record written before the installer kept its work folder, and keys of a newer installer.
    void olderAndNewerRecordsKeepWhatTheySay()
    {
        TempHome home;
        // The two raw strings join into one JSON object. It has no "work" key, and its "previous"
        // holds an app but neither commit nor time.
        home.write(QStringLiteral("Support/installed.json"),
                   R"({"app": "/Applications/Quorvale.app", "commit": "abc", "time": "2025-01-01T00:00:00Z",)"
                   R"( "previous": {"app": "/x"}})");
        const QString support = home.path() + QStringLiteral("/Support");
        const std::optional<InstallRecord> old = readInstallRecord(support);
        QVERIFY(old);
        QCOMPARE(old->app, QStringLiteral("/Applications/Quorvale.app"));
        // An empty path is how a record without a work folder reads; the missing key does not make
        // the whole record unusable.
        QVERIFY(old->work.path.isEmpty());

        // The function changes the record in place and only sets the game, so whatever else was in
        // the file has to come through the rewrite untouched.
        QCOMPARE(amendInstallRecord(support, [](InstallRecord& record) { record.game = QStringLiteral("/g"); }), std::nullopt);

        QFile file(installRecordFile(support));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Looks at the raw JSON rather than through readInstallRecord, so the keys are checked as
        // they stand in the file. A key that got lost would give an empty string here and fail its
        // comparison.
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(written.value(QStringLiteral("previous")).toObject().value(QStringLiteral("app")).toString(), QStringLiteral("/x"));
        QCOMPARE(written.value(QStringLiteral("app")).toString(), QStringLiteral("/Applications/Quorvale.app"));
        QCOMPARE(written.value(QStringLiteral("commit")).toString(), QStringLiteral("abc"));
        QCOMPARE(written.value(QStringLiteral("game")).toString(), QStringLiteral("/g"));
    }

    // The way back is kept under keys of its own, so that a record of an earlier version reads
    // as one without it.
    void theWayBackIsReadBack()
    {
        TempHome home;
        const QString support = home.path() + QStringLiteral("/Support");
        const QDateTime time(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
        InstallRecord record { QStringLiteral("/Applications/Quorvale.app"), QStringLiteral("b"), time };
        // The kept build has commit "a" and a time one day earlier, 1 January 2025 03:04:05 UTC,
        // against "b" and 2 January for the record itself. With different values on both sides, a
        // mix-up of the two would show.
        record.previous = KeptBuild { support + QStringLiteral("/Previous build/Quorvale.app"), QStringLiteral("a"), time.addDays(-1) };
        record.wentBackFrom = QStringLiteral("c");

        QCOMPARE(writeInstallRecord(support, record), std::nullopt);

        const std::optional<InstallRecord> read = readInstallRecord(support);
        // QVERIFY returns from the test when it fails, so the lines below never reach into an
        // empty optional.
        QVERIFY(read && read->previous);
        QCOMPARE(read->previous->app, record.previous->app);
        QCOMPARE(read->previous->commit, record.previous->commit);
        QCOMPARE(read->previous->time, record.previous->time);
        QCOMPARE(read->wentBackFrom, record.wentBackFrom);

        // Takes the place of the record just written, in the same folder. What was read from the
        // first file must not show up in this one.
        home.write(QStringLiteral("Support/installed.json"), R"({"app": "/Applications/Quorvale.app", "commit": "b"})");
        const std::optional<InstallRecord> older = readInstallRecord(support);
        QVERIFY(older);
        QVERIFY(!older->previous);
        QCOMPARE(older->wentBackFrom, std::nullopt);
    }

    // Three kinds of damage: no bytes at all, text that does not parse, and valid JSON whose top
    // level is a list instead of an object.
    void unusableRecordsReadAsNone_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("app /Applications/Quorvale.app");
        QTest::newRow("a list") << QByteArray(R"(["/Applications/Quorvale.app"])");
    }
    void unusableRecordsReadAsNone()
    {
        QFETCH(QByteArray, contents);
        TempHome home;
        home.write(QStringLiteral("Support/installed.json"), contents);
        QCOMPARE(readInstallRecord(home.path() + QStringLiteral("/Support")).has_value(), false);
        // The optional reader gives nothing both for a damaged file and for a missing one; only
        // this state keeps them apart, as unusable here and absent below.
        QCOMPARE(loadInstallRecord(home.path() + QStringLiteral("/Support")).state, InstallRecordReading::State::unusable);
        QCOMPARE(readInstallRecord(home.path() + QStringLiteral("/Missing")).has_value(), false);
        QCOMPARE(loadInstallRecord(home.path() + QStringLiteral("/Missing")).state, InstallRecordReading::State::absent);
    }

    // A record of a work folder alone (no app installed yet, as after --no-install) is a record.
    void aRecordWithoutAnAppIsRead()
    {
        TempHome home;
        // Only the work folder is given: app, commit and time are all missing, and the record must
        // still count as one.
        home.write(QStringLiteral("Support/installed.json"), R"({"work": {"path": "/w", "cloned": true}})");
        const std::optional<InstallRecord> read = readInstallRecord(home.path() + QStringLiteral("/Support"));
        QVERIFY(read);
        QVERIFY(read->app.isEmpty());
        QCOMPARE(read->work.path, QStringLiteral("/w"));
    }

    void aFolderThatCannotBeMadeGivesItsReason()
    {
        TempHome home;
        // A plain file takes the name of the parent folder, so making a folder below it fails for
        // every user, root included.
        const QString file = home.write(QStringLiteral("Support"), "a file in the way");
        const std::optional<QString> reason
            = writeInstallRecord(file + QStringLiteral("/Quorvale Installer"), { QStringLiteral("/Applications/Quorvale.app"), {}, {} });
        // The reason is the system's own text for ENOTDIR, without a path or other words around
        // it.
        QCOMPARE(reason, std::optional<QString>(QStringLiteral("Not a directory")));
    }
};

// The guiless main makes a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(InstallRecordTest)
#include "install_record_test.moc"
