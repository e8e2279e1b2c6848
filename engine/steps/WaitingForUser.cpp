/*
 * Sets the run state's waitingFor for this object's lifetime, posting both changes through the
 * host.
 */
#include "WaitingForUser.h"

#include "engine/RunHost.h"

WaitingForUser::WaitingForUser(RunHost& host, const QString& what)
    : host_(host)
{
    host_.post([what](RunState& state) { state.waitingFor = what; });
}

WaitingForUser::~WaitingForUser()
{
    host_.post([](RunState& state) { state.waitingFor.reset(); });
}
