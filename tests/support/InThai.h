// The Thai interface for one test. Texts are chosen when they are shown, so the language holds
// for the whole test, as it holds for the whole process in the program.
#pragma once

#include "engine/Language.h"

struct InThai {
    InThai() { thai = true; }
    ~InThai() { thai = false; }
};
