#include "KeepAwake.h"

#include "ChildSet.h"

#include <unistd.h>

namespace {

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

KeepAwake::KeepAwake(const std::optional<Command>& command, const QProcessEnvironment& environment)
    : helper_(startHelper(command, environment))
{
}

KeepAwake::~KeepAwake()
{
    if (!helper_)
        return;
    // The helper's whole group: on Linux the inhibitor holds a program of its own.
    ChildSet::endGroup(helper_->pid());
    helper_->wait();
}
