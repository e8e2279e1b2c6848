// The game folder as the player leaves it: the one input a run reads live, since the window's
// picker may change it while the run goes on. The model and every run share one; any thread.
// The player's choice (the picker, --game) always wins; a search's find is an offer, taken only
// when nobody chose a folder since the search began.
#pragma once

#include <QString>

#include <mutex>
#include <optional>

class GameChoice {
public:
    // The folder now, and how many times it was set: a search keeps the count from its start.
    struct Seen {
        std::optional<QString> folder;
        int sets = 0;
    };

    Seen seen() const;
    std::optional<QString> folder() const { return seen().folder; }

    // The player's choice.
    void choose(const std::optional<QString>& folder);
    // A search's find: taken when the folder has not been set since `seen`. Returns whether it was.
    bool offer(const QString& found, const Seen& seen);

private:
    mutable std::mutex mutex_;
    Seen now_;
};
