// The named text styles of the window, in points (device-independent pixels), as on the Mac.
#pragma once

#include <QFont>

namespace fonts {

QFont body();     // 13
QFont callout();  // 12
QFont caption();  // 10
QFont mono();     // 11, monospaced(the system's fixed font)
QFont title();    // the serif design at 30, bold

// At 11: the preferred font when its characters all have one width, else the first installed
// of the known monospaced families (the preferred font when none is).
QFont monospaced(const QFont& preferred);

}
