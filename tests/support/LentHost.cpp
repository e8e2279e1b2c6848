#include "LentHost.h"

#include <QTest>

#include <condition_variable>
#include <mutex>

struct LentHost::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    RunHost* host = nullptr;
    bool ended = false;
    bool released = false;
    // The host is gone: let go, or stopped by a later start or action of the model.
    bool over = false;
    bool stopped = false;
    bool published = false; // main thread
};

LentHost::LentHost(Installer& installer, Installer::Work work)
    : shared_(std::make_shared<Shared>())
{
    const bool taken = installer.perform(
        [shared = shared_, work = std::move(work)](RunHost& host) {
            std::unique_lock lock(shared->mutex);
            shared->host = &host;
            shared->changed.notify_all();
            lock.unlock();
            if (work)
                work(host);
            lock.lock();
            shared->ended = true;
            shared->changed.notify_all();
            // Held until let go; a later start or action stops it and goes first, as it would
            // stop a run.
            while (!shared->released) {
                lock.unlock();
                const bool stopped = !host.pause(std::chrono::milliseconds(20));
                lock.lock();
                if (stopped) {
                    shared->stopped = true;
                    break;
                }
            }
            shared->over = true;
            shared->changed.notify_all();
        },
        {}, std::nullopt, [shared = shared_] { shared->published = true; });
    if (!taken)
        qFatal("the model refused the work: a run or a busy action is going on");
    std::unique_lock lock(shared_->mutex);
    // The work starts once the work before it has ended: one still held would never let it.
    if (!shared_->changed.wait_for(lock, std::chrono::seconds(30), [this] { return shared_->host; }))
        qFatal("the model never ran the lent host's work: is another one still held?");
}

LentHost::~LentHost()
{
    bool stopped = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->released = true;
        shared_->changed.wait(lock, [this] { return shared_->over; });
        stopped = shared_->stopped;
    }
    // A stopped host's model has moved on to a later start, which drops what this one posts.
    if (!stopped && !QTest::qWaitFor([this] { return shared_->published; }, 30000))
        qWarning("the model never published the end of the lent host's work");
}

RunHost& LentHost::operator*() const
{
    return *shared_->host;
}

bool LentHost::over() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->over;
}

bool LentHost::ended() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->ended;
}

void LentHost::waitForEnd() const
{
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return shared_->ended; });
}
