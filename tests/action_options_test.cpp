// Which command lines ask for the update check, freeing the build's room or the removal, whether
// a removal is confirmed, and which actions and options cannot go together.
#include "app/CommandLine.h"

#include <QTest>

// Feeds option lists through readCommandLine and checks the Invocation that comes back: its
// mistake, its action, and the headless and yes flags. Mistakes are compared as text made by
// describe, so a failing row prints the kind and both names. The last test builds its command
// lines from actionRules and optionRules themselves, so a new row in either table is tried without
// a new test. The macro makes Mistake a type that a test data column can hold, which the mistakes
// test needs.
Q_DECLARE_METATYPE(Mistake)

namespace {

Invocation read(const QStringList& options)
{
    // The list has the shape of argv, with the program's path first and the options after it.
    return readCommandLine(QStringList { "/opt/quorvale-installer" } + options);
}

// Gives a mistake as text, with its kind as a number. A mistake that names one option has an empty
// last part, so { unknown, "-y" } ends in "-y, " with nothing after the comma.
QString describe(const std::optional<Mistake>& mistake)
{
    if (!mistake)
        return QStringLiteral("(no mistake)");
    // Both strings go into one arg call, which fills %2 and %3 in a single pass; a percent sign
    // inside an option is then not taken for a place to fill.
    return QStringLiteral("kind %1, %2, %3").arg(int(mistake->kind)).arg(mistake->option, mistake->other);
}

// Looks the option up by its exact name in the table of options; a name the table lacks counts as
// taking no value.
bool takesValue(const QString& option)
{
    for (const OptionRule& rule : optionRules()) {
        if (rule.name == option)
            return rule.takesValue;
    }
    return false;
}

}

class ActionOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void actionOf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("action"); // its option; empty for a run
        QTest::newRow("nothing") << QStringList {} << QString();
        QTest::newRow("a run") << QStringList { "--headless", "--workdir", "/w" } << QString();
        QTest::newRow("check") << QStringList { "--check-update" } << QStringLiteral("--check-update");
        QTest::newRow("check, headless too") << QStringList { "--headless", "--check-update" } << QStringLiteral("--check-update");
        QTest::newRow("check with its options")
            << QStringList { "--repo", "r.git", "--check-update", "--workdir=/w" } << QStringLiteral("--check-update");
        QTest::newRow("clean after options") << QStringList { "--workdir", "/w", "--clean" } << QStringLiteral("--clean");
        QTest::newRow("uninstall") << QStringList { "--uninstall", "--yes" } << QStringLiteral("--uninstall");
        QTest::newRow("rollback") << QStringList { "--rollback", "--yes" } << QStringLiteral("--rollback");
        QTest::newRow("the same action twice") << QStringList { "--clean", "--clean" } << QStringLiteral("--clean");
        // The ./ keeps the value from starting with dashes. Written bare, the same name is a
        // mistake, as the row "an action in the value's place" below shows.
        QTest::newRow("a work folder named --uninstall, written ./")
            << QStringList { "--workdir", "./--uninstall" } << QString();
    }
    void actionOf()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, action);
        const Invocation command = read(options);
        QCOMPARE(describe(command.mistake), describe(std::nullopt));
        // The action is a pointer that is null for a run, which the data rows write as an empty
        // name.
        QCOMPARE(command.action ? command.action->name : QString(), action);
        // Every action is headless even when the line does not say so: "--check-update" alone must
        // give true, an empty line false.
        QCOMPARE(command.headless, !action.isEmpty() || options.contains("--headless"));
    }

    void yes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("yes");
        QTest::newRow("without") << QStringList { "--uninstall" } << false;
        QTest::newRow("with") << QStringList { "--uninstall", "--yes" } << true;
        // Options may stand before their action, so the rules can be applied only once the whole
        // line is known.
        QTest::newRow("before the action") << QStringList { "--yes", "--uninstall" } << true;
        QTest::newRow("a work folder named --yes, written ./")
            << QStringList { "--uninstall", "--workdir", "./--yes" } << false;
    }
    void yes()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, yes);
        const Invocation command = read(options);
        QCOMPARE(describe(command.mistake), describe(std::nullopt));
        QCOMPARE(command.options.yes, yes);
    }

    // Nothing may start from a line with one of these: an action runs alone, with its own options.
    void mistakes_data()
    {
        using Kind = Mistake::Kind;
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Mistake>("mistake");
        QTest::newRow("two actions") << QStringList { "--clean", "--uninstall" }
                                     << Mistake { Kind::twoActions, "--clean", "--uninstall" };
        // The two actions are named in the order they were given, whatever stands between them.
        QTest::newRow("two actions apart")
            << QStringList { "--check-update", "--workdir", "/w", "--uninstall", "--yes" }
            << Mistake { Kind::twoActions, "--check-update", "--uninstall" };
        QTest::newRow("an action joined to a value") << QStringList { "--clean=yes" }
                                                     << Mistake { Kind::valueNotTaken, "--clean" };
        QTest::newRow("another spelling") << QStringList { "--Uninstall" } << Mistake { Kind::unknown, "--Uninstall" };
        QTest::newRow("-y for --yes") << QStringList { "--uninstall", "-y" } << Mistake { Kind::unknown, "-y" };
        QTest::newRow("an action in the value's place")
            << QStringList { "--workdir", "--uninstall" } << Mistake { Kind::optionAsValue, "--workdir", "--uninstall" };
        QTest::newRow("clean with a game folder") << QStringList { "--clean", "--game", "/g" }
                                                  << Mistake { Kind::notForAction, "--game", "--clean" };
        // The option is named first and the action second, although the action came last on the
        // line.
        QTest::newRow("clean confirmed") << QStringList { "--yes", "--clean" } << Mistake { Kind::notForAction, "--yes", "--clean" };
        QTest::newRow("check without install")
            << QStringList { "--check-update", "--no-install" } << Mistake { Kind::notForAction, "--no-install", "--check-update" };
        QTest::newRow("uninstall from another repository")
            << QStringList { "--uninstall", "--repo", "r.git" } << Mistake { Kind::notForAction, "--repo", "--uninstall" };
        QTest::newRow("rollback in another work folder")
            << QStringList { "--rollback", "--workdir", "/w" } << Mistake { Kind::notForAction, "--workdir", "--rollback" };
        // --game does not go with --clean either, but the missing value is what gets reported.
        QTest::newRow("the option's own mistake first")
            << QStringList { "--clean", "--game" } << Mistake { Kind::noValue, "--game" };
    }
    void mistakes()
    {
        QFETCH(QStringList, options);
        QFETCH(Mistake, mistake);
        QCOMPARE(describe(read(options).mistake), describe(mistake));
    }

    // Each action's options come from its row of the table: none takes what no row gives it.
    void everyActionTakesItsOwnOptions()
    {
        for (const ActionKind* rule : actionRules()) {
            // --headless is added to every action's line, so each action has to accept it along
            // with the options of its row.
            QStringList options { rule->name, "--headless" };
            // An option that takes a value gets "x" as a separate argument; without it, the next
            // option would stand in the value's place and the line would be a mistake.
            for (const QString& option : rule->options)
                options += takesValue(option) ? QStringList { option, "x" } : QStringList { option };
            const Invocation command = read(options);
            QVERIFY2(!command.mistake, qPrintable(rule->name + ": " + describe(command.mistake)));
            // This compares pointers: the action must be the very row of the table, not an equal
            // copy.
            QCOMPARE(command.action, rule);
        }
    }
};

QTEST_GUILESS_MAIN(ActionOptionsTest)
#include "action_options_test.moc"
