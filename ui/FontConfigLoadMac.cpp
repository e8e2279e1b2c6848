#include "FontConfigLoad.h"

// The Mac's fonts come from the system without a configuration file: nothing to read ahead.
FontConfigLoad::FontConfigLoad() = default;

FontConfigLoad::~FontConfigLoad() = default;
