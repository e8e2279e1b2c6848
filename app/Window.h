// The window mode: the application, its delegate and the one window.
#pragma once

// Runs the application's event loop; returns 0 when it ends, 1 when no display was found.
int runWindow(int argc, char** argv);
