/*
 * Runs the work at once on the caller's thread and hands back whatever it throws as a value.
 */
#include "Attempt.h"

#include "Language.h"

#include <exception>

std::optional<Failed> attempt(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Failed& failed) {
        return failed;
    } catch (const std::exception& error) {
        // No id is set, so explainFailure can go only by the wording.
        return Failed { QString::fromUtf8(error.what()) };
    } catch (...) {
        return Failed { L("เกิดข้อผิดพลาดที่ไม่คาดคิด", "An unexpected error ended the work") };
    }
    return std::nullopt;
}
