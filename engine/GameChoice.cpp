/*
 * Keeps the folder and its set count under one mutex, so an offer is checked and taken in one
 * step.
 */
#include "GameChoice.h"

GameChoice::Seen GameChoice::seen() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

void GameChoice::choose(const std::optional<QString>& folder)
{
    std::lock_guard lock(mutex_);
    now_.folder = folder;
    // Counts even when the folder is cleared or unchanged, so a search begun earlier cannot
    // override that choice.
    ++now_.sets;
}

bool GameChoice::offer(const QString& found, const Seen& seen)
{
    std::lock_guard lock(mutex_);
    if (now_.sets != seen.sets)
        return false;
    now_.folder = found;
    ++now_.sets;
    return true;
}
