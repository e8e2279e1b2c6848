// The seven checklist rows, in pipeline order: a row's place in the model's list is its id.
#pragma once

enum class StepId { commandLineTools, rosetta, buildTools, game, source, build, install };

// Counted from the last row, so that a row added before it counts itself.
inline constexpr int stepCount = int(StepId::install) + 1;

inline constexpr int indexOf(StepId id)
{
    return int(id);
}
