// The dark appearance of the whole application, whatever the system's setting, with gold as
// the accent colour. Called once on the main thread before the window is built.
#pragma once

class QApplication;

void useDarkAppearance(QApplication& app);
