/*
 * Each phrase is given in Thai and English, and L() picks the one for the interface language.
 */
#include "RowTexts.h"

#include "engine/Language.h"

QString stateWords(Step::State state)
{
    switch (state) {
    case Step::State::running: return L("กำลังทำ", "running");
    case Step::State::done: return L("เสร็จแล้ว", "done");
    case Step::State::failed: return L("ไม่สำเร็จ", "failed");
    case Step::State::skipped: return L("ข้าม", "skipped");
    // Waiting leaves the switch, so its words also serve as the fallback for a value outside the
    // enum.
    case Step::State::waiting: break;
    }
    return L("รอ", "waiting");
}

QString timeLeftText(const BuildEstimate& estimate, BuildClock::time_point now)
{
    // Only an empty estimate selects the other wording.
    if (const std::optional<int> minutes = minutesLeft(estimate, now))
        return L("อีกราว %1 นาที", "about %1 min left").arg(*minutes);
    return L("ใช้เวลานานกว่าปกติ", "taking longer than usual");
}
