#include "StepThread.h"

StepThread::StepThread(Installer& installer, StepCall step)
    : installer_(installer)
    , thread_([this, step] {
        try {
            (installer_.*step)();
        } catch (const Installer::Failed& failed) {
            failure_ = failed.message;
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
        installer_.stop();
    thread_.join();
}

std::optional<QString> StepThread::join()
{
    if (thread_.joinable())
        thread_.join();
    return failure_;
}

std::optional<QString> runStep(Installer& installer, StepThread::StepCall step)
{
    return StepThread(installer, step).join();
}
