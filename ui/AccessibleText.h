// Makes the window's own text widgets (wrapped, elided and gradient texts) read as static text
// by screen readers, named by their text, its icon as a graphic, its link as a link that can be
// pressed, and the checklist as a list whose rows each read as one item. Main thread; install
// once before the window is built.
#pragma once

void installAccessibleTexts();
