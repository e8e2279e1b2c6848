// What a step throws to end the run; the message is already in the interface language.
#pragma once

#include <QString>

struct Failed {
    QString message;
};
