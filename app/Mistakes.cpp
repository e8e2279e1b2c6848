/*
 * Words a Mistake as one line, in Thai or English, between the program's name and a pointer to
 * --help.
 */
#include "Mistakes.h"

#include "engine/Language.h"

namespace {

QString what(const Mistake& mistake)
{
    using Kind = Mistake::Kind;
    // Has no default, so a compiler can warn when a new Kind lacks its sentence.
    switch (mistake.kind) {
    case Kind::unknown:
        // Without a leading dash it is a stray argument, not a misspelt option.
        if (!mistake.option.startsWith(QLatin1Char('-')))
            return L("ไม่รู้จักอาร์กิวเมนต์ “%1”", "unexpected argument “%1”").arg(mistake.option);
        return L("ไม่รู้จักตัวเลือก %1", "unknown option %1").arg(mistake.option);
    case Kind::noValue:
        return L("%1 ต้องมีค่าตามหลัง", "%1 needs a value").arg(mistake.option);
    case Kind::emptyValue:
        return L("ค่าของ %1 ว่างเปล่า", "%1 was given an empty value").arg(mistake.option);
    case Kind::optionAsValue:
        // Both texts go into one arg() call, so a "%1" inside the user's value is not replaced in
        // turn. With "-x" the advice reads "./-x".
        return L("%1 ต้องมีค่าตามหลัง ไม่ใช่ “%2” (ชื่อที่ขึ้นต้นด้วย - ให้เขียนเป็น ./%2)",
                 "%1 needs a value, not “%2” (a name that begins with - is written ./%2)")
            .arg(mistake.option, mistake.other);
    case Kind::valueNotTaken:
        return L("%1 ไม่รับค่า", "%1 takes no value").arg(mistake.option);
    case Kind::givenTwice:
        return L("ให้ %1 มาสองครั้ง", "%1 was given twice").arg(mistake.option);
    case Kind::twoActions:
        return L("ใช้ %1 กับ %2 พร้อมกันไม่ได้ เลือกอย่างเดียว", "%1 and %2 cannot go together: choose one")
            .arg(mistake.option, mistake.other);
    case Kind::notForAction:
        // The order is reversed here: other holds the action and option what it refused.
        return L("%1 ไม่รับ %2", "%1 does not take %2").arg(mistake.other, mistake.option);
    case Kind::notForRun:
        // Here other is the joined list of actions made by actionsTaking().
        return L("%1 ใช้ได้กับ %2 เท่านั้น", "%1 goes only with %2").arg(mistake.option, mistake.other);
    }
    return mistake.option;
}

}

QString mistakeLine(const Mistake& mistake)
{
    return QStringLiteral("quorvale-installer: ") + what(mistake) + L(" (ดู --help)", " (see --help)");
}
