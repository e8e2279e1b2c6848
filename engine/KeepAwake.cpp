#include "KeepAwake.h"

#include "ChildSet.h"
#include "platform/AwakeHold.h"

#include <unistd.h>

namespace {

// Named so for the user in the system's list of what keeps it awake (`pmset -g assertions`).
const char* const reason = "Building Quorvale";

std::optional<ChildProcess> startHelper(const std::optional<Command>& command, const QProcessEnvironment& environment)
{
    if (!command)
        return std::nullopt;
    QString error;
    const QStringList arguments = command->arguments + QStringList(QString::number(::getpid()));
    return ChildProcess::start({ command->program, arguments, environment.toStringList(), std::nullopt, false, false },
                               error);
}

}

KeepAwake::KeepAwake(const std::optional<Command>& helper, const QProcessEnvironment& environment)
    : hold_(platform::holdAwake(QString::fromLatin1(reason)))
    , helper_(startHelper(helper, environment))
{
}

KeepAwake::~KeepAwake()
{
    if (hold_)
        platform::releaseAwake(*hold_);
    if (!helper_)
        return;
    // The helper's whole group: on Linux the inhibitor holds a program of its own.
    ChildSet::endGroup(helper_->pid());
    helper_->wait();
}

bool KeepAwake::possible(const Programs& programs)
{
    return platform::hasAwakeHold() || programs.keepAwake.has_value();
}
