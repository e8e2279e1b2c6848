#include "AppearancePlatform.h"

bool useSystemDarkStyle(QApplication&)
{
    // Elsewhere the window is drawn in Fusion with the Mac's dark colours.
    return false;
}
