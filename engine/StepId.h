// The seven checklist rows, in pipeline order: a row's place in the model's list is its id.
#pragma once

enum class StepId { commandLineTools, rosetta, buildTools, game, source, build, install };

inline constexpr int stepCount = 7;

inline constexpr int indexOf(StepId id)
{
    return int(id);
}
