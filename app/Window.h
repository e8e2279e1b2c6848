// The window mode: the application, its delegate and the one window.
#pragma once

// Runs the application's event loop with its delegate and the one window, and returns 0 once
// the user has quit and the children have ended. Without a display it says so in one line on
// standard error and returns 1, before any of the window's toolkit is touched.
int runWindow(int argc, char** argv);
