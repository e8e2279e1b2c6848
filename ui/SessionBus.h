// The window starts no message bus of its own. Where no session bus is known (an X11 display
// reached over ssh, a bare X server), the bus library would start one on first use, for the
// accessibility bridge or the tray, and that bus outlives the installer carrying the run's
// environment. On the Mac there is no such bus. Each system has a file of its own
// (SessionBusLinux.cpp, SessionBusMac.cpp). Call before the application is made.
#pragma once

void startNoSessionBus();
