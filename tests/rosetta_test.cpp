// The Rosetta 2 step across machines, build requests and check results, with stand-in programs.
#include "support/FakeProgram.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"
#include "support/Stdout.h"
#include "support/TempHome.h"

#include "engine/Installer.h"
#include "engine/Language.h"

#include <QtTest>

class RosettaTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void step_data();
    void step();
    void promptRunsTheExactScript();

private:
    std::unique_ptr<TempHome> home_;
    QString fake_;
};

void RosettaTest::init()
{
    home_ = std::make_unique<TempHome>();
    fake_ = home_->make(QStringLiteral("fake"));
    qunsetenv("VORNHOLM_ARCH");
}

// Qt Test calls this even when a failed comparison has left the test early, so the language and
// variable one row sets cannot reach the next.
void RosettaTest::cleanup()
{
    qunsetenv("VORNHOLM_ARCH");
    thai = false;
    home_.reset();
}

void RosettaTest::step_data()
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
    QTest::newRow("Intel")                  << "x86_64" << -1 << unset << false << false << false << false << S::skipped << intel << "" << 0 << 0;
    QTest::newRow("Intel asked for Intel")  << "x86_64" << 0 << QByteArray("x86_64") << false << false << false << false << S::skipped << intel << "" << 0 << 0;
    QTest::newRow("Intel in Thai")          << "x86_64" << -1 << unset << false << false << false << true << S::skipped << "Mac รุ่น Intel ไม่ต้องใช้" << "" << 0 << 0;
    // The name says x86_64 but the arm64 query answers 1, and the query wins: the expected text is
    // the one for Apple silicon, not the Intel one.
    QTest::newRow("translated on arm64")    << "x86_64" << 1 << unset << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64, nothing asked")   << "arm64" << -1 << unset << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64 asked for arm64")  << "arm64" << -1 << QByteArray("arm64") << false << false << false << false << S::skipped << native << "" << 0 << 0;
    // The request is matched by case: X86_64 does not count as x86_64, so nothing is checked.
    QTest::newRow("arm64 asked X86_64")     << "arm64" << -1 << QByteArray("X86_64") << false << false << false << false << S::skipped << native << "" << 0 << 0;
    QTest::newRow("arm64 native in Thai")   << "arm64" << 1 << unset << false << false << false << true << S::skipped << "ไม่ต้องใช้: แอปรันบน Apple silicon โดยตรง" << "" << 0 << 0;
    QTest::newRow("Rosetta present")        << "arm64" << -1 << QByteArray("x86_64") << true << false << false << false << S::done << "" << "" << 1 << 0;
    QTest::newRow("present, headless")      << "x86_64" << 1 << QByteArray("x86_64") << true << false << true << false << S::done << "" << "" << 1 << 0;
    // The prompt would install here, yet none is expected: a headless run checks once and ends
    // with the message, its state still running. The next row shows that this message stays
    // English when the interface is Thai.
    QTest::newRow("missing, headless")      << "arm64" << -1 << QByteArray("x86_64") << false << true << true << false << S::running << "" << "Rosetta 2 is missing" << 1 << 0;
    QTest::newRow("missing, headless, Thai")<< "arm64" << -1 << QByteArray("x86_64") << false << true << true << true << S::running << "" << "Rosetta 2 is missing" << 1 << 0;
    // Two checks around one prompt: the first finds nothing, the prompt makes the marker, the
    // second finds it. A cancelled prompt is checked again too, and fails there.
    QTest::newRow("installed at the prompt")<< "arm64" << -1 << QByteArray("x86_64") << false << true << false << false << S::done << "" << "" << 2 << 1;
    QTest::newRow("prompt cancelled")       << "arm64" << -1 << QByteArray("x86_64") << false << false << false << false << S::failed << "" << "Rosetta 2 could not be installed" << 2 << 1;
    QTest::newRow("cancelled in Thai")      << "arm64" << -1 << QByteArray("x86_64") << false << false << false << true << S::failed << "" << "ติดตั้ง Rosetta 2 ไม่สำเร็จ" << 2 << 1;
}

void RosettaTest::step()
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
    // The script leaves with 0 if the marker exists and otherwise falls through to the 1 given, so
    // one program can fail before the prompt and succeed after it.
    settings.programs.rosettaCheck = { recordingProgram(fake_, QStringLiteral("arch"), 1, "[ -e \"" + marker + "\" ] && exit 0"),
                                       { QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true") } };
    // The 1 is the same whether or not the marker is made, so the marker alone separates the
    // installed row from the cancelled ones.
    settings.programs.osascript
        = recordingProgram(fake_, QStringLiteral("osascript"), 1, promptInstalls ? "touch \"" + marker + "\"" : QString());
    Installer installer(settings);
    installer.headless = isHeadless;

    Ending ending;
    standardOutputOf([&] { ending = runOnThread(installer, steps::rosetta); });

    QCOMPARE(failedMessage(ending), message);
    QCOMPARE(ending.kind, message.isEmpty() ? Ending::Kind::returned : Ending::Kind::failed);
    // QTRY_COMPARE processes events while it waits, so a state that lands after the run has ended
    // still counts. The detail is read only once the state matches.
    QTRY_COMPARE(installer.steps()[1].state, state);
    QCOMPARE(installer.steps()[1].detail, detail);
    // Zero calls in the skipped rows show that the step decided from the machine and the request,
    // without running the check.
    QCOMPARE(recordedCalls(settings.programs.rosettaCheck.program).size(), checks);
    QCOMPARE(recordedCalls(settings.programs.osascript).size(), prompts);
}

void RosettaTest::promptRunsTheExactScript()
{
    qputenv("VORNHOLM_ARCH", "x86_64");
    Settings settings;
    settings.machine.name = [] { return QStringLiteral("arm64"); };
    settings.programs.rosettaCheck = { recordingProgram(fake_, QStringLiteral("arch"), 1), {} };
    settings.programs.osascript = recordingProgram(fake_, QStringLiteral("osascript"), 0);
    Installer installer(settings);

    // With no marker to find, the check keeps failing, which brings the step to the prompt. How
    // the run ends is not compared here.
    runOnThread(installer, steps::rosetta);

    const QString script = QStringLiteral("do shell script ") + QLatin1Char('"')
        + QStringLiteral("/usr/sbin/softwareupdate --install-rosetta --agree-to-license") + QLatin1Char('"')
        + QStringLiteral(" with administrator privileges");
    QCOMPARE(script.size(), 109);
    // Exactly one call with two arguments: the script has to arrive whole, its inner quotes
    // included, not split at the spaces.
    QCOMPARE(recordedCalls(settings.programs.osascript), (QList<QStringList> { { "-e", script } }));
}

QTEST_MAIN(RosettaTest)
#include "rosetta_test.moc"
