#include "RunStarts.h"

#include "engine/Installer.h"

RunStarts::RunStarts(const Installer& inst, QObject* parent)
    : QObject(parent)
    , inst_(inst)
    , running_(inst.running())
{
    connect(&inst, &Installer::changed, this, &RunStarts::follow);
    connect(&inst, &Installer::logDropped, this, &RunStarts::dropped);
}

bool RunStarts::startsRun(int line) const
{
    return starts_.contains(dropped_ + line);
}

// A run's start announces itself before any of its lines arrive, so the log then ends with the
// last line of the runs before it.
void RunStarts::follow()
{
    if (inst_.running() && !running_ && !inst_.log().isEmpty())
        starts_.append(dropped_ + inst_.log().size());
    running_ = inst_.running();
}

void RunStarts::dropped(int count)
{
    dropped_ += count;
    starts_.removeIf([this](qint64 start) { return start <= dropped_; });
}
