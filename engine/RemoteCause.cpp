/*
 * Picks the phrase for a network-side cause, given to L in Thai and English; any other value gives
 * an empty string.
 */
#include "RemoteCause.h"

#include "Language.h"

QString describe(RemoteCause cause)
{
    switch (cause) {
    case RemoteCause::notFound:
        return L("ไม่พบที่เก็บซอร์สที่ที่อยู่นั้น (หรือที่เก็บขอให้ลงชื่อเข้าใช้)",
                 "nothing was found at that address (or it asks for a sign-in)");
    case RemoteCause::unreachable:
        return L("ติดต่อเซิร์ฟเวอร์ไม่ได้", "the server could not be reached");
    }
    return {};
}
