#include "FontConfigLoad.h"

#include <QtGlobal>

#ifndef Q_OS_MACOS
#include <fontconfig/fontconfig.h>
#endif

FontConfigLoad::FontConfigLoad()
{
#ifndef Q_OS_MACOS
    // The configuration is made once per process; Qt's own first call finds it made, or makes
    // it alongside if it comes first.
    reading_ = std::thread([] { FcInit(); });
#endif
}

FontConfigLoad::~FontConfigLoad()
{
    if (reading_.joinable())
        reading_.join();
}
