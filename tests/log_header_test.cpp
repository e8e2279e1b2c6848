// The saved log's header: its lines for what is known and what is not, the home shown as "~",
// and the Intel build asked for through the environment, read once as the settings are made.
#include "engine/LogHeader.h"
#include "engine/Settings.h"
#include "support/EnvironmentGuard.h"
#include "support/TempHome.h"

#include <QTest>

// Checks the text of the log's header from two sides. The table-driven test fills a LogHeader by
// hand, passes it to headerLines and compares the whole list, so wording, order and the closing
// dashes are all fixed. The environment test goes the longer way: it sets a variable, makes a
// Settings, hands the choice that was read to headerNow and looks at the header that comes back.
// The environment is shared by the whole process, so that test sets the variable before the
// Settings is made and removes it afterwards. The metatype declaration lets a LogHeader travel
// through a QTest data column.
Q_DECLARE_METATYPE(LogHeader)

class LogHeaderTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        // The rows build their paths from the real home of this process, since this test makes no
        // TempHome. The expected "~" depends on headerLines seeing the same home.
        const QString home = QDir::homePath();
        QTest::addColumn<LogHeader>("header");
        QTest::addColumn<QStringList>("lines");

        LogFacts known;
        known.tools = QStringLiteral("/Library/Developer/CommandLineTools");
        // Printed with one decimal, so 123.456 is expected as "123.5 GB".
        known.freeGB = 123.456;
        known.commit = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
        // The app lies inside the home, so its path must be shortened too, and the UTC time must
        // come out in ISO form with a closing Z.
        known.installed = InstallRecord { home + QStringLiteral("/Applications/Quorvale.app"), known.commit,
                                          QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC) };
        QTest::newRow("everything known")
            << LogHeader { QStringLiteral("1.0"), QStringLiteral("macOS Sonoma (14.5)"), QStringLiteral("arm64"), false,
                           home + QStringLiteral("/Quorvale"),
                           home + QStringLiteral("/Library/Application Support/Steam/steamapps/common/VORNHOLM Steam Edition"),
                           known }
            << QStringList {
                   "Quorvale Installer 1.0",
                   "System: macOS Sonoma (14.5), arm64",
                   "Intel build asked for: no",
                   "Command Line Tools: /Library/Developer/CommandLineTools",
                   "Free space: 123.5 GB on the volume of ~/Quorvale",
                   "Source commit: 0123456789abcdef0123456789abcdef01234567",
                   "Installed: 0123456789abcdef0123456789abcdef01234567 at 2025-01-02T03:04:05Z (~/Applications/Quorvale.app)",
                   "Game folder: ~/Library/Application Support/Steam/steamapps/common/VORNHOLM Steam Edition",
                   "----",
               };

        // A record without a commit differs from no record at all: the line keeps the time and the
        // path and puts "unknown" where the commit would be.
        LogFacts recordOnly;
        recordOnly.installed = InstallRecord { QStringLiteral("/Applications/Quorvale.app"), std::nullopt,
                                               QDateTime(QDate(2025, 6, 1), QTime(0, 0), Qt::UTC) };
        // Both paths here lie outside the home and must be printed in full. The missing game
        // folder reads "not found", not "unknown".
        QTest::newRow("nothing gathered yet, an Intel build")
            << LogHeader { QStringLiteral("1.0"), QStringLiteral("macOS Ventura (13.6)"), QStringLiteral("x86_64"), true,
                           QStringLiteral("/Volumes/Games/Quorvale"), std::nullopt, recordOnly }
            << QStringList {
                   "Quorvale Installer 1.0",
                   "System: macOS Ventura (13.6), x86_64",
                   "Intel build asked for: yes",
                   "Command Line Tools: unknown",
                   "Free space: unknown on the volume of /Volumes/Games/Quorvale",
                   "Source commit: unknown",
                   "Installed: unknown at 2025-06-01T00:00:00Z (/Applications/Quorvale.app)",
                   "Game folder: not found",
                   "----",
               };
        // Empty facts give "unknown" for the tools, the space and the commit, but "none recorded"
        // for the installation.
        QTest::newRow("never installed")
            << LogHeader { QStringLiteral("1.0"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("x86_64"),
                           false, home + QStringLiteral("/Quorvale"), home + QStringLiteral("/VORNHOLM"), LogFacts {} }
            << QStringList {
                   "Quorvale Installer 1.0",
                   "System: Debian GNU/Linux 12 (bookworm), x86_64",
                   "Intel build asked for: no",
                   "Command Line Tools: unknown",
                   "Free space: unknown on the volume of ~/Quorvale",
                   "Source commit: unknown",
                   "Installed: none recorded",
                   "Game folder: ~/VORNHOLM",
                   "----",
               };
    }
    void lines()
    {
        QFETCH(LogHeader, header);
        QFETCH(QStringList, lines);
        QCOMPARE(headerLines(header), lines);
    }

    void intelBuildReadFromTheEnvironmentOnce_data()
    {
        QTest::addColumn<QByteArray>("arch");
        QTest::addColumn<bool>("asked");
        // An empty value stands for a variable that is not set; the test removes the variable for
        // this row instead of setting it to nothing.
        QTest::newRow("unset") << QByteArray() << false;
        QTest::newRow("x86_64") << QByteArray("x86_64") << true;
        // Setting the variable is not enough to ask for an Intel build: the value decides.
        QTest::newRow("arm64") << QByteArray("arm64") << false;
    }
    // After the Settings is made, the variable is turned to the opposite answer: a row that asked
    // gets "arm64", one that did not gets "x86_64". Code that read the environment again would
    // therefore give the wrong result in each row.
    void intelBuildReadFromTheEnvironmentOnce()
    {
        QFETCH(QByteArray, arch);
        QFETCH(bool, asked);
        TempHome home;
        if (arch.isEmpty())
            qunsetenv("VORNHOLM_ARCH");
        else
            qputenv("VORNHOLM_ARCH", arch);
        const Settings settings;
        // A later change of the environment reaches neither the settings nor the header.
        qputenv("VORNHOLM_ARCH", asked ? "arm64" : "x86_64");
        const LogHeader header = headerNow(home.path() + QStringLiteral("/Quorvale"), std::nullopt,
                                           QStringLiteral("arm64"), settings.intelBuild, {});
        // Removed before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would let the variable reach whatever runs next.
        qunsetenv("VORNHOLM_ARCH");
        QCOMPARE(settings.intelBuild, asked);
        QCOMPARE(header.intelAsked, asked);
        QCOMPARE(header.version, QStringLiteral("1.0"));
        QVERIFY(!header.system.isEmpty());
        // Nothing of the home's own path is in it.
        QVERIFY(!headerLines(header).join(QLatin1Char('\n')).contains(home.path()));
    }
};

QTEST_GUILESS_MAIN(LogHeaderTest)
#include "log_header_test.moc"
