// The compiler-tools step against stand-in programs that record their calls.
#include "support/FakeProgram.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"
#include "support/Stdout.h"
#include "support/TempHome.h"

#include "engine/Installer.h"
#include "engine/Language.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Drives steps::commandLineTools through a real Installer and judges it by three traces: the
// Ending it gives, the first row of the model, and the calls its programs recorded. toolsSettings
// writes the programs into fake_ with chosen exit statuses, and each test then sets the poll and
// deadline times before building the Installer from those settings. The step runs on a thread of
// its own, so model values that may still be changing are read with QTRY_COMPARE, which runs the
// event loop until they match. init and cleanup give each test row a new home and put the global
// language flag back.
const QString waitingDetail = QStringLiteral(
    "Click “Install” in the window macOS opened and wait for it to finish (a few minutes to half an hour)");

// A check that fails until its call number passFrom, and passes from then on.
QString countingCheck(const QString& folder, const QString& name, int passFrom)
{
    // The script counts the "call" lines in its own record, and the call in progress is already
    // among them. With passFrom 4 the counts 1, 2 and 3 fall through to exit status 1, and the
    // fourth call exits 0.
    const QString test = QStringLiteral("[ \"$(grep -c '^call$' \"$0.args\")\" -ge %1 ] && exit 0").arg(passFrom);
    return recordingProgram(folder, name, 1, test);
}

// The compiler tools' two checks with fixed answers, and an installer opener that records its call.
Settings toolsSettings(const QString& folder, int selectStatus, int xcrunStatus)
{
    Settings settings;
    // The order matters: xcrun is asked after xcode-select has passed, so a failing selectStatus
    // leaves xcrun with no recorded calls.
    settings.programs.toolsCheck = {
        { recordingProgram(folder, QStringLiteral("xcode-select"), selectStatus), { QStringLiteral("-p") } },
        { recordingProgram(folder, QStringLiteral("xcrun"), xcrunStatus), { QStringLiteral("--find"), QStringLiteral("clang") } },
    };
    settings.programs.toolsInstall
        = Command { recordingProgram(folder, QStringLiteral("install")), { QStringLiteral("--install") } };
    return settings;
}

}

// Qt Test runs the private slots as tests, with init before and cleanup after each data row. A
// slot ending in _data fills the table for the test of the same name.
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

private:
    // Owns the folder that fake_ lies in, so the programs and their records last until cleanup
    // resets it.
    std::unique_ptr<TempHome> home_;
    QString fake_;
};

void PrerequisitesTest::init()
{
    // A new folder for each row starts the call records empty, which the exact call counts below
    // depend on.
    home_ = std::make_unique<TempHome>();
    fake_ = home_->make(QStringLiteral("fake"));
}

void PrerequisitesTest::cleanup()
{
    // The flag is global and cleanup also runs after a failed test, so a Thai row cannot change
    // the language of the next one.
    thai = false;
    home_.reset();
}

void PrerequisitesTest::toolsPresent()
{
    Settings settings = toolsSettings(fake_, 0, 0);
    settings.toolsPoll = 24h; // a wait would never end
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::commandLineTools);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::done);
    QCOMPARE(installer.steps()[0].detail, QString());
    QTRY_COMPARE(installer.waitingFor(), std::nullopt);
    // The step's check, then the probe for the log's header that follows every work on the model.
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[0].program), (QList<QStringList> { { "-p" }, { "-p" } }));
    // One call against two for xcode-select: the probe for the header asks the first program
    // alone.
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[1].program), (QList<QStringList> { { "--find", "clang" } }));
    QVERIFY(recordedCalls(settings.programs.toolsInstall->program).isEmpty());
}

void PrerequisitesTest::toolsMissingHeadless_data()
{
    QTest::addColumn<int>("selectStatus");
    QTest::addColumn<int>("xcrunStatus");
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<int>("xcrunCalls");

    // Status 2 from the first check already decides the answer, so xcrun is expected to have no
    // calls.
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
    // Headless, the step must fail without waiting; a wait by mistake would hang here instead of
    // passing late.
    settings.toolsPoll = 24h;
    Installer installer(settings);
    installer.headless = true;

    // Declared outside the lambda, which fills it in while standard output is being captured.
    Ending ending;
    const QStringList printed = standardOutputOf([&] { ending = runOnThread(installer, steps::commandLineTools); });

    QCOMPARE(failedMessage(ending), QStringLiteral("the Command Line Tools are missing (xcode-select --install)"));
    QCOMPARE(printed.size(), 1); // the row was set to running once and then left alone
    // The row stays at running when the headless step fails, unlike the failed state that
    // toolsNeverAppear expects after a wait.
    QTRY_COMPARE(installer.steps()[0].state, Step::State::running);
    QCOMPARE(installer.steps()[0].detail, QString());
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[1].program).size(), xcrunCalls);
    QVERIFY(recordedCalls(settings.programs.toolsInstall->program).isEmpty());
}

void PrerequisitesTest::toolsAppearWhileWaiting()
{
    Settings settings = toolsSettings(fake_, 0, 0);
    // xcode-select keeps passing, so each round gets as far as this counting program.
    settings.programs.toolsCheck[1].program = countingCheck(fake_, QStringLiteral("xcrun-later"), 4);
    // Far longer than the test can take, so a slow machine cannot turn the expected success into a
    // timeout.
    settings.toolsDeadline = 24h;
    settings.toolsPoll = 1ms;
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::commandLineTools);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::done);
    QCOMPARE(installer.steps()[0].detail, QString());
    QTRY_COMPARE(installer.waitingFor(), std::nullopt);
    // Four checks but one opening: polling must not open the installer window again.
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
    // 50ms at 5ms a poll leaves room for ten polls at most, and starting the programs takes time
    // too, so the test asks for at least two checks rather than an exact number.
    settings.toolsDeadline = 50ms;
    settings.toolsPoll = 5ms;
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::commandLineTools);

    QCOMPARE(failedMessage(ending), message);
    QTRY_COMPARE(installer.steps()[0].state, Step::State::failed);
    QCOMPARE(installer.steps()[0].detail, QString());
    QTRY_COMPARE(installer.waitingFor(), std::nullopt);
    QVERIFY(recordedCalls(settings.programs.toolsCheck[0].program).size() >= 2);
    QVERIFY(recordedCalls(settings.programs.toolsCheck[1].program).isEmpty());
}

// While it waits the row tells the user what to do, and the model what the run waits for;
// quitting ends the wait at once.
void PrerequisitesTest::stopEndsTheWait()
{
    Settings settings = toolsSettings(fake_, 1, 1);
    // Both times are far beyond the test's length, so neither a poll nor the deadline can end the
    // wait before stop does.
    settings.toolsDeadline = 48h;
    settings.toolsPoll = 24h;
    Installer installer(settings);

    // The step blocks on its own thread while the test goes on to watch the model; join later
    // hands over its ending.
    StepThread step(installer, steps::commandLineTools);
    // Seeing this detail first makes sure the step is really waiting when stop is called.
    QTRY_COMPARE(installer.steps()[0].detail, waitingDetail);
    QCOMPARE(installer.steps()[0].state, Step::State::running);
    QTRY_COMPARE(installer.waitingFor(),
                 std::optional<QString>("install the Command Line Tools in the window macOS opened"));
    installer.stop();

    QCOMPARE(failedMessage(step.join()), QStringLiteral("The install was stopped"));
    QTRY_COMPARE(installer.waitingFor(), std::nullopt);
    // The one check came before the wait: stopping must not set off another.
    QCOMPARE(recordedCalls(settings.programs.toolsCheck[0].program).size(), 1);
}

QTEST_MAIN(PrerequisitesTest)
#include "prerequisites_test.moc"
