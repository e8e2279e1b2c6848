// The interface language: chosen from the first preferred language tag, and the checklist
// titles an Installer fixes when it is made.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "support/TempHome.h"

#include <QTest>

// Checks the global flag thai from both ends: the rule that derives it from a list of language
// tags, and the texts that depend on it. Each test is driven by rows from the _data slot beside
// it. The text tests write the flag themselves, so cleanup has to put it back before the next row
// runs. An Installer takes its titles from the flag while it is being made, so stepTitles sets the
// flag first and makes the Installer afterwards.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void prefersThai_data();
    void prefersThai();
    void chooses_data();
    void chooses();
    void stepTitles_data();
    void stepTitles();

private:
    TempHome home_;
};

void LanguageTest::cleanup()
{
    // Qt Test calls this after every row, failed ones included, so a flag left on, or inverted as
    // stepTitles leaves it, does not reach the next row.
    thai = false;
}

void LanguageTest::prefersThai_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<bool>("thai");

    QTest::newRow("th") << QStringList { "th" } << true;
    QTest::newRow("th-TH") << QStringList { "th-TH", "en-US" } << true;
    QTest::newRow("th-US") << QStringList { "th-US" } << true;
    // The language part decides, not the region: th-US above counts as Thai and en-TH does not.
    QTest::newRow("en-TH") << QStringList { "en-TH" } << false;
    // Matching is case-sensitive: TH and TH-th are both turned down.
    QTest::newRow("upper-case TH") << QStringList { "TH" } << false;
    QTest::newRow("upper-case TH-th") << QStringList { "TH-th" } << false;
    QTest::newRow("empty tag") << QStringList { "" } << false;
    QTest::newRow("no languages") << QStringList {} << false;
    QTest::newRow("Thai second") << QStringList { "en-US", "th-TH" } << false;
}

void LanguageTest::prefersThai()
{
    QFETCH(QStringList, languages);
    QFETCH(bool, thai);
    // The leading :: reaches the engine's function; inside the class the bare name means this
    // slot.
    QCOMPARE(::prefersThai(languages), thai);
}

void LanguageTest::chooses_data()
{
    QTest::addColumn<bool>("thai");
    QTest::addColumn<QString>("text");

    QTest::newRow("Thai") << true << QStringLiteral("ออก");
    QTest::newRow("English") << false << QStringLiteral("Quit");
}

void LanguageTest::chooses()
{
    QFETCH(bool, thai);
    QFETCH(QString, text);
    ::thai = thai;
    QCOMPARE(L("ออก", "Quit"), text);
}

void LanguageTest::stepTitles_data()
{
    QTest::addColumn<bool>("thai");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("English") << false
                             << QStringList {
                                    "Apple's Command Line Tools",
                                    "Rosetta 2",
                                    "Build tools (cmake, ninja, Python)",
                                    "Your VORNHOLM files",
                                    "Quorvale's source code",
                                    "Translate the game's code and build the app (20–40 min)",
                                    "Install into Applications",
                                };
    QTest::newRow("Thai") << true
                          << QStringList {
                                 "เครื่องมือของ Apple (Command Line Tools)",
                                 "Rosetta 2",
                                 "เครื่องมือ build (cmake, ninja, Python)",
                                 "ไฟล์เกม VORNHOLM ของคุณ",
                                 "ซอร์สโค้ด Quorvale",
                                 "แปลงโค้ดเกมและ build แอป (20–40 นาที)",
                                 "ติดตั้งลงในโฟลเดอร์ Applications",
                             };
}

void LanguageTest::stepTitles()
{
    QFETCH(bool, thai);
    QFETCH(QStringList, titles);
    ::thai = thai;

    const Installer installer;
    // Compared before the loop because QCOMPARE leaves the function on a mismatch, so steps()[i]
    // below stays inside the list.
    QCOMPARE(installer.steps().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const Step& step = installer.steps()[i];
        QCOMPARE(indexOf(step.id), i);
        // The row's title is its id's, from the texts' own table, and reads as the table here.
        QCOMPARE(step.title, titleOf(step.id));
        QCOMPARE(step.title, titles[i]);
        QCOMPARE(stateName(step.state), QStringLiteral("waiting"));
        QVERIFY(step.detail.isEmpty());
    }

    // The language is fixed when the Installer is made; a later change does not reach it.
    ::thai = !thai;
    // The first title differs between the two languages, so it can show a change; the second,
    // Rosetta 2, reads the same in both.
    QCOMPARE(installer.steps()[0].title, titles[0]);
}

QTEST_GUILESS_MAIN(LanguageTest)
#include "language_test.moc"
