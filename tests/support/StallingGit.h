// A git that stops while it writes the files of a checkout, so that a test can interrupt a
// clone or a pull at that moment as a user quitting or a kill would. The real git runs with a
// smudge filter for files named *.slow (".gitattributes": "*.slow filter=stall") that never
// returns; the filter writes the checking-out git's process id first. One test owns it.
#pragma once

#include <QString>

class StallingGit {
public:
    explicit StallingGit(const QString& folder);

    // The program to run in place of git.
    QString program() const { return program_; }
    // Waits until a git is stuck in the filter; false when none got there.
    bool waitUntilStalled() const;
    // Sends the signal to the stuck git's whole process group.
    void signalGroup(int signal) const;
    // Runs "clone --depth 1 -q -- REPO DESTINATION" in a process group of its own, as the
    // installer starts git, sends it the signal while it writes files and waits for its end.
    // False when it never got that far.
    bool interruptClone(const QString& repo, const QString& destination, int signal) const;

    // The attributes line that routes a file through the filter.
    static constexpr const char* attributes = "*.slow filter=stall\n";

private:
    QString pidFile_;
    QString program_;
};
