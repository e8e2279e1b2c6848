// Makes the window's own text widgets (wrapped, elided and gradient texts) read as static text
// by screen readers, named by their text, its icon as a graphic, its link as a link that can be
// pressed, the checklist as a list whose rows each read as one item, the header as its name
// once (not its icon as well), and the window as a window. Main thread; install before the
// first widget is made: an interface Qt made without it stays for the widget's life.
#pragma once

void installAccessibleTexts();
