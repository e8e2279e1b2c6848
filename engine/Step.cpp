#include "Step.h"

#include "Language.h"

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

QStringList stepTitles()
{
    return {
        L("เครื่องมือของ Apple (Command Line Tools)", "Apple's Command Line Tools"),
        QStringLiteral("Rosetta 2"),
        L("เครื่องมือ build (cmake, ninja, Python)", "Build tools (cmake, ninja, Python)"),
        L("ไฟล์เกม VORNHOLM ของคุณ", "Your VORNHOLM files"),
        L("ซอร์สโค้ด Quorvale", "Quorvale's source code"),
        L("แปลงโค้ดเกมและ build แอป (20–40 นาที)", "Translate the game's code and build the app (20–40 min)"),
        L("ติดตั้งลงในโฟลเดอร์ Applications", "Install into Applications"),
    };
}
