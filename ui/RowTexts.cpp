#include "RowTexts.h"

#include "engine/Language.h"

#include <cmath>

QString stateWords(Step::State state)
{
    switch (state) {
    case Step::State::running: return L("กำลังทำ", "running");
    case Step::State::done: return L("เสร็จแล้ว", "done");
    case Step::State::failed: return L("ไม่สำเร็จ", "failed");
    case Step::State::skipped: return L("ข้าม", "skipped");
    case Step::State::waiting: break;
    }
    return L("รอ", "waiting");
}

QString timeLeftText(BuildClock::time_point end, BuildClock::time_point now)
{
    const double seconds = std::chrono::duration<double>(end - now).count();
    // A phase that runs late keeps its last minute rather than promising none.
    const int minutes = std::max(1, int(std::ceil(seconds / 60)));
    return L("อีกราว %1 นาที", "about %1 min left").arg(minutes);
}
