#include "FontConfigLoad.h"

#include <fontconfig/fontconfig.h>

FontConfigLoad::FontConfigLoad()
{
    // The configuration is made once per process; Qt's own first call finds it made, or makes
    // it alongside if it comes first.
    reading_ = std::thread([] { FcInit(); });
}

FontConfigLoad::~FontConfigLoad()
{
    reading_.join();
}
