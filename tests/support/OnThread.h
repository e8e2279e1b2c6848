// Runs engine work on a thread of its own, as the pipeline does, so that the test's main
// thread stays free to apply the changes the work posts, or to stop the work.
#pragma once

#include <QString>

#include <functional>
#include <future>

struct Ending {
    enum class Kind { returned, failed, error };
    Kind kind = Kind::returned;
    QString message; // Installer::Failed's message, or the description of another error
};

// Starts the work at once; the future holds how it ended.
std::future<Ending> startOnThread(std::function<void()> work);

// Runs the work and waits for its end.
Ending runOnThread(std::function<void()> work);

// The message of an Installer::Failed, empty for any other ending.
inline QString failedMessage(const Ending& ending)
{
    return ending.kind == Ending::Kind::failed ? ending.message : QString();
}
