// The Command Line Tools and Rosetta 2 steps against stand-in programs that record their calls.
#include "support/FakeProgram.h"
#include "support/OnThread.h"
#include "support/Stdout.h"
#include "support/TempHome.h"

#include "engine/Installer.h"
#include "engine/Language.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString waitingDetail = QStringLiteral(
    "Click “Install” in the window macOS opened and wait for it to finish (a few minutes to half an hour)");

// A check that fails until it has been called `passFrom` times; 0 means it never passes.
QString countingCheck(const QString& folder, const QString& name, int passFrom)
{
    const QString test = QStringLiteral("[ %1 -gt 0 ] && [ \"$(grep -c '^call$' \"$0.args\")\" -ge %1 ] && exit 0")
                             .arg(passFrom);
    return recordingProgram(folder, name, 1, test);
}

// The compiler tools' two checks with fixed answers, and an installer opener that records its call.
Settings toolsSettings(const QString& folder, int selectStatus, int xcrunStatus)
{
    Settings settings;
    settings.programs.toolsCheck = {
        { recordingProgram(folder, QStringLiteral("xcode-select"), selectStatus), { QStringLiteral("-p") } },
        { recordingProgram(folder, QStringLiteral("xcrun"), xcrunStatus), { QStringLiteral("--find"), QStringLiteral("clang") } },
    };
    settings.programs.toolsInstall
        = Command { recordingProgram(folder, QStringLiteral("install")), { QStringLiteral("--install") } };
    return settings;
}

}

class PrerequisitesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void toolsPresent();
    void toolsMissingHeadless_data();
    void toolsMissingHeadless();
    void toolsAppearWhileWaiting();
    void toolsNeverAppear_data();
    void toolsNeverAppear();
    void stopEndsTheWait();
    void rosetta_data();
    void rosetta();
    void rosettaPromptRunsTheExactScript();

private:
    std::unique_ptr<TempHome> home_;
    QString fake_;
};

void PrerequisitesTest::init()
{
    home_ = std::make_unique<TempHome>();
    fake_ = home_->make(QStringLiteral("fake"));
    qunsetenv("VORNHOLM_ARCH");
}

void PrerequisitesTest::cleanup()
{
    qunsetenv("VORNHOLM_ARCH");
    thai = false;
    home_.reset();
}

void PrerequisitesTest::toolsPresent()
{
    Settings settings = toolsSettings(fake_, 0, 0);
    settings.toolsPoll = 24h; // a wait would never end
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.commandLineTools(); });

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::done);
    QCOMPARE(installer.steps()[0].detail, QString());
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[0].program), QList<QStringList> { { "-p" } });
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[1].program), (QList<QStringList> { { "--find", "clang" } }));
    QVERIFY(recordedCalls(settings.programs.toolsInstall->program).isEmpty());
}

void PrerequisitesTest::toolsMissingHeadless_data()
{
    QTest::addColumn<int>("selectStatus");
    QTest::addColumn<int>("xcrunStatus");
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<int>("xcrunCalls");

    QTest::newRow("no tools selected") << 2 << 0 << false << 0;
    QTest::newRow("selected but no compiler") << 0 << 1 << false << 1;
    QTest::newRow("in Thai, the same English message") << 0 << 1 << true << 1;
}

void PrerequisitesTest::toolsMissingHeadless()
{
    QFETCH(int, selectStatus);
    QFETCH(int, xcrunStatus);
    QFETCH(bool, inThai);
    QFETCH(int, xcrunCalls);
    thai = inThai;
    Settings settings = toolsSettings(fake_, selectStatus, xcrunStatus);
    settings.toolsPoll = 24h;
    Installer installer(settings);
    installer.headless = true;

    Ending ending;
    const QStringList printed = standardOutputOf([&] { ending = runOnThread([&] { installer.commandLineTools(); }); });

    QCOMPARE(failedMessage(ending), QStringLiteral("the Command Line Tools are missing (xcode-select --install)"));
    QCOMPARE(printed.size(), 1); // the row was set to running once and then left alone
    QTRY_COMPARE(installer.steps()[0].state, Step::State::running);
    QCOMPARE(installer.steps()[0].detail, QString());
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[1].program).size(), xcrunCalls);
    QVERIFY(recordedCalls(settings.programs.toolsInstall->program).isEmpty());
}

void PrerequisitesTest::toolsAppearWhileWaiting()
{
    Settings settings = toolsSettings(fake_, 0, 0);
    settings.programs.toolsCheck[1].program = countingCheck(fake_, QStringLiteral("xcrun-later"), 4);
    settings.toolsDeadline = 24h;
    settings.toolsPoll = 1ms;
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.commandLineTools(); });

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::done);
    QCOMPARE(installer.steps()[0].detail, QString());
    QCOMPARE(recordedCalls(settings.programs.toolsInstall->program), QList<QStringList> { { "--install" } });
    // The first check before the wait, then one per poll until the fourth passes.
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[1].program).size(), 4);
}

void PrerequisitesTest::toolsNeverAppear_data()
{
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<QString>("message");

    QTest::newRow("English") << false << QStringLiteral("The Command Line Tools were not installed");
    QTest::newRow("Thai") << true << QStringLiteral("ยังไม่ได้ติดตั้ง Command Line Tools");
}

void PrerequisitesTest::toolsNeverAppear()
{
    QFETCH(bool, inThai);
    QFETCH(QString, message);
    thai = inThai;
    Settings settings = toolsSettings(fake_, 1, 0);
    settings.toolsDeadline = 50ms;
    settings.toolsPoll = 5ms;
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.commandLineTools(); });

    QCOMPARE(failedMessage(ending), message);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::failed);
    QCOMPARE(installer.steps()[0].detail, QString());
    QVERIFY(recordedCalls(settings.programs.toolsCheck[0].program).size() >= 2);
    QVERIFY(recordedCalls(settings.programs.toolsCheck[1].program).isEmpty());
}

// While it waits the row tells the user what to do; quitting ends the wait at once.
void PrerequisitesTest::stopEndsTheWait()
{
    Settings settings = toolsSettings(fake_, 1, 1);
    settings.toolsDeadline = 48h;
    settings.toolsPoll = 24h;
    Installer installer(settings);

    std::future<Ending> ending = startOnThread([&] { installer.commandLineTools(); });
    QTRY_COMPARE(installer.steps()[0].detail, waitingDetail);
    QCOMPARE(installer.steps()[0].state, Step::State::running);
    installer.stop();

    QCOMPARE(failedMessage(ending.get()), QStringLiteral("The install was stopped"));
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[0].program).size(), 1);
}

void PrerequisitesTest::rosetta_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("arm64Flag"); // -1: the query fails
    QTest::addColumn<QByteArray>("arch"); // null: not set
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("promptInstalls");
    QTest::addColumn<bool>("isHeadless");
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<Step::State>("state");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("message"); // empty: the step returns
    QTest::addColumn<int>("checks");
    QTest::addColumn<int>("prompts");

    using S = Step::State;
    const QByteArray unset;
    const QString intel = QStringLiteral("Not needed on an Intel Mac");
    const QString native = QStringLiteral("Not needed: the app runs natively on Apple silicon");
    // clang-format off
    QTest::newRow("Intel")                  << "x86_64" << -1 << unset << false << false << false << false << S::skipped << intel << "" << 0 << 0;
    QTest::newRow("Intel asked for Intel")  << "x86_64" << 0 << QByteArray("x86_64") << false << false << false << false << S::skipped << intel << "" << 0 << 0;
    QTest::newRow("Intel in Thai")          << "x86_64" << -1 << unset << false << false << false << true << S::skipped << "Mac รุ่น Intel ไม่ต้องใช้" << "" << 0 << 0;
    QTest::newRow("translated on arm64")    << "x86_64" << 1 << unset << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64, nothing asked")   << "arm64" << -1 << unset << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64 asked for arm64")  << "arm64" << -1 << QByteArray("arm64") << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64 asked X86_64")     << "arm64" << -1 << QByteArray("X86_64") << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64 native in Thai")   << "arm64" << 1 << unset << false << false << false << true << S::skipped << "ไม่ต้องใช้: แอปรันบน Apple silicon โดยตรง" << "" << 0 << 0;
    QTest::newRow("Rosetta present")        << "arm64" << -1 << QByteArray("x86_64") << true << false << false << false << S::done << "" << "" << 1 << 0;
    QTest::newRow("present, headless")      << "x86_64" << 1 << QByteArray("x86_64") << true << false << true << false << S::done << "" << "" << 1 << 0;
    QTest::newRow("missing, headless")      << "arm64" << -1 << QByteArray("x86_64") << false << true << true << false << S::running << "" << "Rosetta 2 is missing" << 1 << 0;
    QTest::newRow("missing, headless, Thai")<< "arm64" << -1 << QByteArray("x86_64") << false << true << true << true << S::running << "" << "Rosetta 2 is missing" << 1 << 0;
    QTest::newRow("installed at the prompt")<< "arm64" << -1 << QByteArray("x86_64") << false << true << false << false << S::done << "" << "" << 2 << 1;
    QTest::newRow("prompt cancelled")       << "arm64" << -1 << QByteArray("x86_64") << false << false << false << false << S::failed << "" << "Rosetta 2 could not be installed" << 2 << 1;
    QTest::newRow("cancelled in Thai")      << "arm64" << -1 << QByteArray("x86_64") << false << false << false << true << S::failed << "" << "ติดตั้ง Rosetta 2 ไม่สำเร็จ" << 2 << 1;
    // clang-format on
}

void PrerequisitesTest::rosetta()
{
    QFETCH(QString, machine);
    QFETCH(int, arm64Flag);
    QFETCH(QByteArray, arch);
    QFETCH(bool, present);
    QFETCH(bool, promptInstalls);
    QFETCH(bool, isHeadless);
    QFETCH(bool, inThai);
    QFETCH(Step::State, state);
    QFETCH(QString, detail);
    QFETCH(QString, message);
    QFETCH(int, checks);
    QFETCH(int, prompts);

    thai = inThai;
    if (!arch.isNull())
        qputenv("VORNHOLM_ARCH", arch);
    // Rosetta counts as there once the marker exists; the prompt may make it.
    const QString marker = fake_ + "/rosetta-installed";
    if (present)
        home_->write(QStringLiteral("fake/rosetta-installed"));
    Settings settings;
    settings.machine.name = [machine] { return machine; };
    settings.machine.arm64 = [arm64Flag] { return arm64Flag < 0 ? std::nullopt : std::optional<int>(arm64Flag); };
    settings.programs.rosettaCheck = { recordingProgram(fake_, QStringLiteral("arch"), 1, "[ -e \"" + marker + "\" ] && exit 0"),
                                       { QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true") } };
    settings.programs.osascript
        = recordingProgram(fake_, QStringLiteral("osascript"), 1, promptInstalls ? "touch \"" + marker + "\"" : QString());
    Installer installer(settings);
    installer.headless = isHeadless;

    Ending ending;
    standardOutputOf([&] { ending = runOnThread([&] { installer.rosetta(); }); });

    QCOMPARE(failedMessage(ending), message);
    QCOMPARE(ending.kind, message.isEmpty() ? Ending::Kind::returned : Ending::Kind::failed);
    QTRY_COMPARE(installer.steps()[1].state, state);
    QCOMPARE(installer.steps()[1].detail, detail);
    QCOMPARE(recordedCalls(settings.programs.rosettaCheck.program).size(), checks);
    QCOMPARE(recordedCalls(settings.programs.osascript).size(), prompts);
}

void PrerequisitesTest::rosettaPromptRunsTheExactScript()
{
    qputenv("VORNHOLM_ARCH", "x86_64");
    Settings settings;
    settings.machine.name = [] { return QStringLiteral("arm64"); };
    settings.programs.rosettaCheck = { recordingProgram(fake_, QStringLiteral("arch"), 1), {} };
    settings.programs.osascript = recordingProgram(fake_, QStringLiteral("osascript"), 0);
    Installer installer(settings);

    runOnThread([&] { installer.rosetta(); });

    const QString script = QStringLiteral("do shell script ") + QLatin1Char('"')
        + QStringLiteral("/usr/sbin/softwareupdate --install-rosetta --agree-to-license") + QLatin1Char('"')
        + QStringLiteral(" with administrator privileges");
    QCOMPARE(script.size(), 109);
    QCOMPARE(recordedCalls(settings.programs.osascript), (QList<QStringList> { { "-e", script } }));
}

QTEST_MAIN(PrerequisitesTest)
#include "prerequisites_test.moc"
