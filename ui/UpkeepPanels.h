// The window's questions before freeing the build's room, going back and removing Quorvale, and
// what follows an answer. Main thread only; each asks through the Dialogs and returns at once,
// the work going on in the model.
#pragma once

#include <QString>

class Dialogs;
class Installer;
class QObject;
struct RemovalPlan;

// Asks whether to free the build's room, saying that the next update then takes the full
// build time again; frees it when the user agrees.
void askToFreeRoom(Installer& inst, Dialogs& dialogs);

// "Go back to the version of 2025-01-02 (abc1234)…" while a previous build is kept, else the
// plain "Go back to the previous version…".
QString goBackLabel(const Installer& inst);
// Asks whether to go back to the previous build, saying that the installed one is kept to come
// back to and that nothing is rebuilt; goes back when the user agrees.
void askToGoBack(Installer& inst, Dialogs& dialogs);

// Measures what a removal would remove, then lists it in an alert whose "Remove" is never the
// default, and removes it when the user chooses that. The receiver (the window) takes the plan.
void askToRemove(Installer& inst, Dialogs& dialogs, QObject* receiver);

// The removal alert's text, as rich text: what goes as a list, each with its size, the total,
// and what stays.
QString removalAlertText(const RemovalPlan& plan);
