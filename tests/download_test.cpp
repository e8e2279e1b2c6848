// The verified download against a local web server and the real curl.
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/HttpServer.h"
#include "support/SilentServer.h"
#include "support/StepThread.h"
#include "support/TempHome.h"
#include "support/Archives.h"

#include "engine/Installer.h"
#include "engine/Language.h"

#include <QtTest>

#include <memory>

// Downloads files through an Installer into a temporary home and checks how the step ended, what
// the log says and what is left on disk. The served folder, the digest of its file and the web
// server are made once in initTestCase and shared by the tests. Every test goes through the fetch
// helper, which runs the download on a thread and returns its Ending. Failures come from the
// server, from a digest that does not match, or from another program set in place of curl. The
// language switch lies outside the class, so cleanup puts it back after each test.
class DownloadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void failures_data();
    void failures();
    void rightDigestKeepsTheFile();
    void existingFileIsOverwritten();
    void curlThatCannotStart();
    void curlThatWritesNothing();
    void cutShortDownloadLeavesNothing();
    void stalledTransferGivesUp();

private:
    // Only builds the path of the file, for example dl/right.bin in the temporary home; the file
    // itself is left to the download.
    QString destination(const QString& name) const { return home_->make(QStringLiteral("dl")) + "/" + name; }
    Ending fetch(Installer& installer, const QString& address, const QString& sha, const QString& to);

    // Declared before the server, so it is destroyed after it and the served folder outlasts the
    // server.
    std::unique_ptr<TempHome> home_;
    std::unique_ptr<HttpServer> server_;
    QString served_;
    // The lower-case hexadecimal SHA-256 digest of tool.bin, from which the rows of failures_data
    // derive their near misses.
    QString toolSha_;
};

void DownloadTest::initTestCase()
{
    home_ = std::make_unique<TempHome>();
    served_ = home_->make(QStringLiteral("served"));
    // The length is given because the text holds a zero byte, where a plain C string would end: 14
    // bytes up to the line feed, then 0x00 and 0xff, make 16. The download is thus compared on
    // binary content.
    home_->write(QStringLiteral("served/tool.bin"), QByteArray("tool contents\n\x00\xff", 16));
    home_->write(QStringLiteral("served/empty.bin"));
    toolSha_ = sha256OfFile(served_ + "/tool.bin");
    // 256 bits are 64 hexadecimal digits. With any other length the mismatch rows could pass for
    // the wrong reason.
    QCOMPARE(toolSha_.size(), 64);
    server_ = std::make_unique<HttpServer>(served_);
    QVERIFY(server_->listening());
}

void DownloadTest::cleanup()
{
    // Runs after each row, even a failed one, so a Thai row cannot change the messages the next
    // test expects.
    thai = false;
}

Ending DownloadTest::fetch(Installer& installer, const QString& address, const QString& sha, const QString& to)
{
    // The lambda holds references to the arguments; they stay valid because runOnThread hands back
    // the Ending of the step before this returns. "Tool" is the name that appears in the messages.
    return runOnThread(installer, [&](RunHost& on) { on.fetch(QStringLiteral("Tool"), address, sha, to); });
}

// Qt Test calls this after initTestCase, so toolSha_ is already filled in.
void DownloadTest::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sha");
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason"); // how the log line after "downloading …" begins

    // Two outcomes are kept apart: curl did not deliver the file, or a file came whose digest is
    // wrong.
    const QString failed = QStringLiteral("Couldn't download Tool");
    const QString mismatch = QStringLiteral("The downloaded Tool is not the expected file");
    const QString digest = QStringLiteral("(the file from ");
    // curl's own reason, which -S lets through.
    QTest::newRow("404") << "missing.bin" << toolSha_ << false << failed << "curl: (22) ";
    // Only the message changes with the language; the log line is expected to begin the same as in
    // English.
    QTest::newRow("404 in Thai") << "missing.bin" << toolSha_ << true << QStringLiteral("ดาวน์โหลด Tool ไม่สำเร็จ")
                                 << "curl: (22) ";
    // A transfer that succeeds with no bytes counts as a wrong file, not as a failed download.
    QTest::newRow("empty body") << "empty.bin" << toolSha_ << false << mismatch << digest;
    QTest::newRow("wrong digest") << "tool.bin" << QString(64, QLatin1Char('0')) << false << mismatch << digest;
    // The digests are compared with regard to case, so the same digest in capitals is refused.
    QTest::newRow("upper-case digest") << "tool.bin" << toolSha_.toUpper() << false << mismatch << digest;
    // The whole digest must match, not a beginning of it.
    QTest::newRow("digest cut short") << "tool.bin" << toolSha_.left(63) << false << mismatch << digest;
    // An empty digest does not switch the check off.
    QTest::newRow("empty digest") << "tool.bin" << QString() << false << mismatch << digest;
    QTest::newRow("mismatch in Thai") << "tool.bin" << QString(64, QLatin1Char('0')) << true
                                      << QStringLiteral("ไฟล์ Tool ที่ดาวน์โหลดมาไม่ตรงกับที่ควรเป็น") << digest;
}

void DownloadTest::failures()
{
    QFETCH(QString, name);
    QFETCH(QString, sha);
    QFETCH(bool, inThai);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    // Set before the fetch, which makes the message.
    thai = inThai;
    Installer installer;
    const QString address = server_->url(name);
    const QString to = destination(name);

    const Ending ending = fetch(installer, address, sha, to);

    QCOMPARE(ending.kind, Ending::Kind::failed);
    QCOMPARE(ending.message, message);
    // The address and the reason are in the log, not in the message.
    QTRY_COMPARE(installer.log().size(), 2);
    QCOMPARE(installer.log().first(), QStringLiteral("downloading ") + address);
    QVERIFY2(installer.log().last().startsWith(reason), qPrintable(installer.log().last()));
    // The same text as digest in failures_data: for a mismatch the log must also name the address
    // and introduce the digest found.
    if (reason == QStringLiteral("(the file from "))
        QVERIFY(installer.log().last().contains(address + QStringLiteral(" has the SHA-256 digest ")));
    // What did not arrive right is of no use to the next run.
    QVERIFY(!QFileInfo::exists(to));
}

void DownloadTest::rightDigestKeepsTheFile()
{
    Installer installer;
    const QString to = destination(QStringLiteral("right.bin"));

    const Ending ending = fetch(installer, server_->url(QStringLiteral("tool.bin")), toolSha_, to);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(contentsOf(to), contentsOf(served_ + "/tool.bin"));
    // A good download logs its address and nothing more.
    QTRY_COMPARE(installer.log(), QStringList { QStringLiteral("downloading ") + server_->url(QStringLiteral("tool.bin")) });
}

void DownloadTest::existingFileIsOverwritten()
{
    Installer installer;
    // The old text has 49 bytes and the new file 16, so writing over it without cutting it off
    // would leave an old tail and spoil the comparison.
    const QString to = home_->write(QStringLiteral("dl/old.bin"), "an older download that is longer than the new one");

    const Ending ending = fetch(installer, server_->url(QStringLiteral("tool.bin")), toolSha_, to);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(contentsOf(to), contentsOf(served_ + "/tool.bin"));
}

void DownloadTest::curlThatCannotStart()
{
    Settings settings;
    settings.programs.curl = home_->path() + "/no such folder/curl";
    Installer installer(settings);
    const QString address = server_->url(QStringLiteral("tool.bin"));

    const Ending ending = fetch(installer, address, toolSha_, destination(QStringLiteral("never.bin")));

    QCOMPARE(failedMessage(ending), QStringLiteral("Couldn't download Tool"));
    QTRY_VERIFY(!installer.log().isEmpty());
    // Only the first line is checked: the address is logged even if curl never starts.
    QCOMPARE(installer.log().first(), QStringLiteral("downloading ") + address);
}

// A curl that reports success without leaving a file: the download failed, it did not mismatch.
// It also records what curl is asked to do.
void DownloadTest::curlThatWritesNothing()
{
    Settings settings;
    settings.programs.curl = recordingProgram(home_->make(QStringLiteral("fake")), QStringLiteral("curl"));
    Installer installer(settings);
    // The spaces here and in the destination show that each reaches curl as a single argument; a
    // split would change the recorded list.
    const QString address = QStringLiteral("https://example.invalid/a b.zip");
    const QString to = destination(QStringLiteral("nothing here.zip"));

    const Ending ending = fetch(installer, address, toolSha_, to);

    QCOMPARE(failedMessage(ending), QStringLiteral("Couldn't download Tool"));
    // One call in all, so success without a file is not tried again by the installer. To curl, -f
    // turns an HTTP error into a failure, -L follows redirects, and the speed options end a
    // transfer that stays below 1 byte a second for 60 seconds.
    const QList<QStringList> expected { { "-fL", "--retry", "3", "--connect-timeout", "60", "--speed-limit", "1", "--speed-time", "60", "--retry-max-time", "60", "-s", "-S", "-o", to, address } };
    QCOMPARE(recordedCalls(settings.programs.curl), expected);
}

// A transfer cut short (a server that closes early, a disk that fills up) leaves part of the
// file; it goes, and curl's reason is in the log.
void DownloadTest::cutShortDownloadLeavesNothing()
{
    Settings settings;
    // The loop walks through the arguments and, at -o, writes "part" to the path after it. It
    // stops with one argument left, so "$2" is there on each pass. The reason is printed and the
    // exit status is 18.
    settings.programs.curl = writeProgram(home_->make(QStringLiteral("fake")), QStringLiteral("curl"),
                                          "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && echo part > \"$2\"; shift; done\n"
                                          "echo 'curl: (18) transfer closed with 1000 bytes remaining to read'\n"
                                          "exit 18");
    Installer installer(settings);
    const QString to = destination(QStringLiteral("part.zip"));

    const Ending ending = fetch(installer, QStringLiteral("https://example.invalid/part.zip"), toolSha_, to);

    QCOMPARE(failedMessage(ending), QStringLiteral("Couldn't download Tool"));
    QVERIFY(!QFileInfo::exists(to));
    QTRY_COMPARE(installer.log(), (QStringList { "downloading https://example.invalid/part.zip",
                                                 "curl: (18) transfer closed with 1000 bytes remaining to read" }));
}

// A server that takes the request and never answers: curl gives up after the stall time, and
// the download fails with its usual message instead of holding the run.
void DownloadTest::stalledTransferGivesUp()
{
    SilentServer silent;
    QVERIFY(silent.listening());
    Settings settings;
    // One second, so that the test need not sit through a long stall.
    settings.stallTime = std::chrono::seconds(1);
    Installer installer(settings);
    const QString address = silent.url(QStringLiteral("cmake.tar.gz"));

    const Ending ending = fetch(installer, address, toolSha_, destination(QStringLiteral("stalled.bin")));

    QCOMPARE(failedMessage(ending), QStringLiteral("Couldn't download Tool"));
    // Shows that the server was reached, so the failure is not just a refused connection.
    QVERIFY(silent.contacted());
}

QTEST_MAIN(DownloadTest)
#include "download_test.moc"
