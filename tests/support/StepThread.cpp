#include "StepThread.h"

#include <exception>

StepThread::StepThread(Installer& installer, Work work)
    : host_(installer.link(), installer.inputs())
    , thread_([this, work = std::move(work)] {
        try {
            work(host_);
        } catch (const Failed& failed) {
            ending_ = { Ending::Kind::failed, failed.message };
        } catch (const std::exception& error) {
            ending_ = { Ending::Kind::error, QString::fromUtf8(error.what()) };
        }
        ended_ = true;
    })
{
}

StepThread::~StepThread()
{
    if (!thread_.joinable())
        return;
    if (!ended_)
        host_.stop();
    thread_.join();
}

Ending StepThread::join()
{
    if (thread_.joinable())
        thread_.join();
    return ending_;
}

std::unique_ptr<RunHost> hostFor(Installer& installer)
{
    return std::make_unique<RunHost>(installer.link(), installer.inputs());
}

char* toString(const ExitStatus& status)
{
    return qstrdup(status.describe().toUtf8().constData());
}

Ending runOnThread(Installer& installer, StepThread::Work work)
{
    return StepThread(installer, std::move(work)).join();
}

std::optional<QString> failureOf(const Ending& ending)
{
    if (ending.kind == Ending::Kind::returned)
        return std::nullopt;
    if (ending.kind == Ending::Kind::error)
        return QStringLiteral("not a Failed: ") + ending.message;
    return ending.message;
}

std::optional<QString> runStep(Installer& installer, StepThread::Work step)
{
    return failureOf(runOnThread(installer, std::move(step)));
}
