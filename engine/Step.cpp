#include "Step.h"

QString stateName(Step::State state)
{
    switch (state) {
    case Step::State::waiting: return QStringLiteral("waiting");
    case Step::State::running: return QStringLiteral("running");
    case Step::State::done: return QStringLiteral("done");
    case Step::State::failed: return QStringLiteral("failed");
    case Step::State::skipped: return QStringLiteral("skipped");
    }
    return {};
}
