// The named text styles of the window, in points (device-independent pixels), as on the Mac.
#pragma once

#include <QFont>

namespace fonts {

QFont body();     // 13
QFont callout();  // 12
QFont caption();  // 10
QFont mono();     // the system's fixed-pitch font at 11
QFont title();    // the serif design at 30, bold

}
