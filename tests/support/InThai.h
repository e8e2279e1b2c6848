// The Thai interface for one test (or the English one, for a row of a table that has both).
// Texts are chosen when they are shown, so the language holds for the whole test, as it holds
// for the whole process in the program.
#pragma once

#include "engine/Language.h"

struct InThai {
    explicit InThai(bool inThai = true) { thai = inThai; }
    ~InThai() { thai = false; }
};
