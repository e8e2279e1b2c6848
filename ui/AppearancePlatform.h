// The system's own dark style, where Qt can ask the system for it; each system answers in a
// file of its own (AppearanceMac.cpp, AppearanceOther.cpp). Main thread, before the window.
#pragma once

class QApplication;

// True when the system's style now draws in its dark appearance; false where Qt cannot ask
// for it, and nothing has changed then.
bool useSystemDarkStyle(QApplication& app);
