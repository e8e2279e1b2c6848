// Off the Mac no system slows a program down for being in the background, and KeepAwake's
// helper keeps the computer awake: a busy run needs nothing more.
#include "SystemDialogs.h"

void SystemDialogs::setBusy(bool)
{
}
