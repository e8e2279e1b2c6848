// While a step waits for the user (to choose the game folder, to install Apple's tools in the
// window macOS opened), the model says what for, so that the window can ask for it and call
// the user back. Made and ended on the run's thread; the end is published however the wait
// ends, the user's answer, a stop or a failure.
#pragma once

#include <QString>

class RunHost;

class WaitingForUser {
public:
    // `what` is the user's part, in the interface language: "choose the game folder".
    WaitingForUser(RunHost& host, const QString& what);
    ~WaitingForUser();
    WaitingForUser(const WaitingForUser&) = delete;
    WaitingForUser& operator=(const WaitingForUser&) = delete;

private:
    RunHost& host_;
};
