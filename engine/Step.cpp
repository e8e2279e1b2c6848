/*
 * Maps step states and ids to the text shown for them. The title list is built by walking the row
 * numbers and casting each to its id, so it follows the enum's order.
 */
#include "Step.h"

#include "Language.h"

QString stateName(Step::State state)
{
    // Without a default case the compiler can warn when a new state has no name here; the return
    // after the switch only serves a value outside the enum.
    switch (state) {
    case Step::State::waiting: return QStringLiteral("waiting");
    case Step::State::running: return QStringLiteral("running");
    case Step::State::done: return QStringLiteral("done");
    case Step::State::failed: return QStringLiteral("failed");
    case Step::State::skipped: return QStringLiteral("skipped");
    }
    return {};
}

QString titleOf(StepId id)
{
    switch (id) {
    case StepId::commandLineTools: return L("เครื่องมือของ Apple (Command Line Tools)", "Apple's Command Line Tools");
    case StepId::rosetta: return QStringLiteral("Rosetta 2");
    case StepId::buildTools: return L("เครื่องมือ build (cmake, ninja, Python)", "Build tools (cmake, ninja, Python)");
    case StepId::game: return L("ไฟล์เกม VORNHOLM ของคุณ", "Your VORNHOLM files");
    case StepId::source: return L("ซอร์สโค้ด Quorvale", "Quorvale's source code");
    case StepId::build:
        return L("แปลงโค้ดเกมและ build แอป (20–40 นาที)", "Translate the game's code and build the app (20–40 min)");
    case StepId::install: return L("ติดตั้งลงในโฟลเดอร์ Applications", "Install into Applications");
    }
    return {};
}

QStringList stepTitles()
{
    QStringList titles;
    // The cast relies on StepId counting up from 0 without gaps: row 0 is commandLineTools and row
    // 6, the last below stepCount, is install.
    for (int row = 0; row < stepCount; ++row)
        titles.append(titleOf(StepId(row)));
    return titles;
}
