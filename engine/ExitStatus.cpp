/*
 * Puts how a child ended into a phrase in the interface language.
 */
#include "ExitStatus.h"

#include "Language.h"

#include <cstring>

QString ExitStatus::describe() const
{
    switch (kind) {
    case Kind::exited: return L("รหัสออก %1", "exit status %1").arg(number);
    case Kind::signalled:
        // Each arg fills the lowest marker left: the number takes %1, the signal's name %2.
        return L("ถูกหยุดด้วยสัญญาณ %1 (%2)", "killed by signal %1 (%2)")
            .arg(number)
            .arg(QString::fromLocal8Bit(::strsignal(number)));
    case Kind::failed: break;
    }
    return L("เริ่มไม่ได้", "could not be run");
}
