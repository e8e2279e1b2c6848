/*
 * Runs a function on a new thread and turns its return or exception into an Ending.
 */
#include "OnThread.h"

#include "engine/Installer.h"

#include <exception>

std::future<Ending> startOnThread(std::function<void()> work)
{
    // The async policy forces a thread; a deferred one would run the work inside get(), on the
    // caller's thread.
    return std::async(std::launch::async, [work = std::move(work)] {
        try {
            work();
        } catch (const Installer::Failed& failed) {
            return Ending { Ending::Kind::failed, failed.message };
        } catch (const std::exception& error) {
            return Ending { Ending::Kind::error, QString::fromUtf8(error.what()) };
        }
        return Ending {};
    });
}

Ending runOnThread(std::function<void()> work)
{
    return startOnThread(std::move(work)).get();
}
