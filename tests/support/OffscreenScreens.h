// The screens of the offscreen platform for one test program, in place of its one 800 × 600
// screen: call it from the test class's static initMain(), before the application is made.
// The first screen is the primary one, where windows open.
#pragma once

#include <QList>
#include <QRect>

void useOffscreenScreens(const QList<QRect>& screens);
