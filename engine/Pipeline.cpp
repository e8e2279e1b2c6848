#include "Installer.h"

#include "HeadlessOutput.h"

#include <exception>

void Installer::start()
{
    if (running_)
        return;
    running_ = true;
    failure_.reset();
    finished_ = false;
    for (Step& step : steps_) {
        step.state = Step::State::waiting;
        step.detail.clear();
    }
    emit changed();
    // The previous run's thread has already posted its ending; let it finish returning.
    if (pipelineThread_.joinable())
        pipelineThread_.join();
    pipelineThread_ = std::thread([this] { pipeline(); });
}

void Installer::pipeline()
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
        fail(failed.message);
        return;
    } catch (const std::exception& error) {
        fail(QString::fromUtf8(error.what()));
        return;
    }
    succeed();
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
    post([this, message] {
        failure_ = message;
        running_ = false;
    });
    if (headless)
        printLastLineAndExit(QStringLiteral("FAILED: ") + message, 1);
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
    if (headless) {
        printLine(line);
        return;
    }
    postLine(line);
}

void Installer::sayAll(const QStringList& lines)
{
    if (headless) {
        printLines(lines);
        return;
    }
    std::lock_guard lock(queueMutex_);
    for (const QString& line : lines)
        queue_.push_back(Change { line, {} });
    scheduleDrain();
}
