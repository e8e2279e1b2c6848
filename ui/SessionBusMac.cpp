#include "SessionBus.h"

// The Mac's notices and accessibility go through the system, not a message bus.
void startNoSessionBus()
{
}
