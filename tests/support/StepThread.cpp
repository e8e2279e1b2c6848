/*
 * Runs work on a lent host's thread and turns the way it ended, by return or by exception, into an
 * Ending that the test's thread can read.
 */
#include "StepThread.h"

#include <exception>

// The lambda holds its own reference to the Ending. ending_ is declared before lent_, so it exists
// when the lambda copies it.
StepThread::StepThread(Installer& installer, Work work)
    : lent_(installer, [ending = ending_, work = std::move(work)](RunHost& host) {
        try {
            work(host);
        } catch (const Failed& failed) {
            *ending = { Ending::Kind::failed, failed.message };
        } catch (const std::exception& error) {
            *ending = { Ending::Kind::error, QString::fromUtf8(error.what()) };
        }
    })
{
}

StepThread::~StepThread()
{
    if (!lent_.ended())
        lent_->stop();
    lent_.waitForEnd();
}

Ending StepThread::join()
{
    // The wait must come first: the work may write the Ending until its thread is done.
    lent_.waitForEnd();
    return *ending_;
}

LentHost hostFor(Installer& installer)
{
    return LentHost(installer);
}

char* toString(const ExitStatus& status)
{
    // QtTest frees the returned text with delete[], which matches qstrdup.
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
