#include "Installer.h"

#include "ChildProcess.h"
#include "FailureHints.h"
#include "HeadlessOutput.h"
#include "KeepAwake.h"
#include "Language.h"
#include "Platform.h"

#include <exception>

namespace {

QString anotherRunMessage(std::optional<qint64> holder)
{
    if (!holder)
        return L("ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่", "Another Quorvale Installer is already installing.");
    return L("ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่ (โปรเซส %1)",
             "Another Quorvale Installer is already installing (process %1).")
        .arg(*holder);
}

}

void Installer::start()
{
    if (running_)
        return;
    running_ = true;
    failure_.reset();
    failureHint_.reset();
    buildEnds_.reset();
    finished_ = false;
    for (Step& step : steps_) {
        step.state = Step::State::waiting;
        step.detail.clear();
    }
    emit changed();
    // The previous run's thread has already posted its ending; let it finish returning.
    if (pipelineThread_.joinable())
        pipelineThread_.join();
    recent_.clear();
    pipelineThread_ = std::thread([this] { pipeline(); });
}

void Installer::pipeline()
{
    platform::markUserInitiated();
    const RunLock::Taken lock = runLock_.take(support());
    if (!lock.ok) {
        fail(anotherRunMessage(lock.holder));
        return;
    }
    // An installer killed outright leaves its child running, writing into the same folders.
    if (const std::optional<pid_t> left = runLock_.leftRunning()) {
        say(QStringLiteral("(ending what an earlier installer left running: process %1)").arg(*left));
        endGroup(*left);
    }
    std::optional<QString> failure;
    {
        // Awake from the first step to the last, whichever way the steps end.
        const KeepAwake awake(settings.programs.keepAwake, env());
        failure = runSteps();
    }
    // Released before the ending is announced, so that a new run never meets this one's lock.
    runLock_.release();
    if (failure)
        fail(*failure);
    else
        succeed();
}

std::optional<QString> Installer::runSteps()
{
    try {
        commandLineTools();
        rosetta();
        buildTools();
        game();
        source();
        build();
        install();
    } catch (const Failed& failed) {
        return failed.message;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void Installer::succeed()
{
    post([this] {
        finished_ = true;
        running_ = false;
    });
    if (headless)
        printLastLineAndExit(QStringLiteral("DONE"), 0);
}

void Installer::fail(const QString& message)
{
    const std::optional<QString> hint = explainFailure(message, recent_.newestFirst());
    post([this, message, hint] {
        failure_ = message;
        failureHint_ = hint;
        running_ = false;
    });
    if (!headless)
        return;
    if (hint)
        printLine(nextStepLine(*hint));
    printLastLineAndExit(QStringLiteral("FAILED: ") + message, 1);
}

void Installer::expectBuildEnd(BuildClock::time_point end)
{
    post([this, end] { buildEnds_ = end; });
}

void Installer::set(int index, Step::State state, const QString& detail)
{
    if (headless) {
        printLine(QStringLiteral("[%1/7] %2: %3 %4")
                      .arg(QString::number(index + 1), titles_.value(index), stateName(state), detail));
    }
    post([this, index, state, detail] {
        steps_[index].state = state;
        steps_[index].detail = detail;
    });
}

void Installer::say(const QString& line)
{
    recent_.add(line);
    if (headless) {
        printLine(line);
        return;
    }
    postLine(line);
}

void Installer::postLines(const QStringList& lines)
{
    std::lock_guard lock(queueMutex_);
    for (const QString& line : lines)
        queue_.push_back(Change { line, {} });
    scheduleDrain();
}
