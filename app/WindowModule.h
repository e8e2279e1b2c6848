// The window mode is a module of its own, loaded only when a window is wanted, so that a run
// without one never loads the widget, GUI and SVG libraries.
#pragma once

#include <QtGlobal>

// The module's one entry, looked up by this name: runs the application's event loop with its
// delegate and the one window, and returns 0 when it ends. A display must be there.
extern "C" Q_DECL_EXPORT int quorvaleRunWindow(int argc, char** argv);

// Runs the window from the module beside the program (in the Mac app, in its PlugIns folder).
// Without a display or without the module it says so on standard error and returns 1.
int runWindowModule(int argc, char** argv);
