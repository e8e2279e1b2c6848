// scripts/check-mac, the Linux check of the Mac build. The Objective-C++: it passes the
// program's own file and fails a copy with one mistake of each kind the Mac's compiler would
// refuse (an AppKit name, the notification centre's, a Qt Mac declaration, ARC). The C++: it
// passes a small sound file for the Mac and fails one with a fault that only the Mac's headers
// show, naming the file and the line. Built off the Mac only.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the check-mac script as a child process on throwaway source files and judges it by its exit
// status and printed text. Each row of test data gives an input and the error expected, and an
// empty error means that the script must pass. One path copies a file of the ui folder with one
// replacement, the other writes a small C++ file from a list of lines. Both end in runCheck, which
// returns this pair. The status stays -1 when no run finished, so it can match neither the 0 nor
// the 1 that the tests ask for.
struct Check {
    int status = -1;
    QString output;
};

Check runCheck(const QStringList& arguments)
{
    QProcess check;
    // Error output joins standard output in one text, so the tests can search the compiler's
    // errors and the script's own lines together.
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(SOURCE_DIR "/scripts/check-mac"), arguments);
    // False after five minutes, and also when the script could not be started. A crashed run has
    // no meaningful exit code, so it too returns the default status of -1.
    if (!check.waitForFinished(300000) || check.exitStatus() != QProcess::NormalExit)
        return {};
    return { check.exitCode(), QString::fromUtf8(check.readAll()) };
}

// One of the window's Objective-C++ files copied beside the window's headers, which it
// includes, with one change.
Check checkChanged(const QString& file, const QString& from, const QString& to)
{
    // Deleted with its contents on return, so it has to live until runCheck, which blocks, has
    // come back.
    QTemporaryDir folder;
    const QDir source(QStringLiteral(SOURCE_DIR "/ui"));
    const QDir copy(folder.filePath(QStringLiteral("ui")));
    // QFile::copy does not create folders, so the ui folder must exist before the headers are
    // copied.
    copy.mkpath(QStringLiteral("."));
    for (const QString& header : source.entryList({ QStringLiteral("*.h") }, QDir::Files))
        QFile::copy(source.filePath(header), copy.filePath(header));
    QFile original(source.filePath(file));
    if (!original.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(original.readAll());
    // An empty text to replace means that the file is checked as it is.
    if (!from.isEmpty()) {
        // Without this an outdated row would pass the file on unchanged, and the script would seem
        // to have missed a mistake. The -2 fits neither expected status, and the message says
        // which text was not found.
        if (!text.contains(from))
            return { -2, QStringLiteral("no \"%1\" in %2").arg(from, file) };
        // Replaces every occurrence, not just the first.
        text.replace(from, to);
    }
    QFile changed(copy.filePath(file));
    if (!changed.open(QIODevice::WriteOnly) || changed.write(text.toUtf8()) < 0)
        return {};
    // Flushes the buffered text to disk; the script could otherwise read an empty or partial file.
    changed.close();

    return runCheck({ changed.fileName() });
}

}

class CheckMacTest : public QObject {
    Q_OBJECT

private slots:
    // The error column holds only the beginning of the message, as it must follow "error: "
    // directly. An empty one marks a file that has to pass.
    void judgesTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        for (const char* file : { "FilePanels.mm", "Notices.mm", "BusyMac.mm" })
            QTest::addRow("%s as it is", file) << file << "" << "" << "";
        // Traced: the copy says NSModalResponseYes, so the output must contain "error: use of
        // undeclared identifier 'NSModalResponseYes'".
        QTest::newRow("an AppKit constant") << "FilePanels.mm" << "NSModalResponseOK" << "NSModalResponseYes"
                                            << "use of undeclared identifier 'NSModalResponseYes'";
        QTest::newRow("a notification centre option")
            << "Notices.mm" << "UNNotificationPresentationOptionBanner" << "UNNotificationPresentationOptionBanners"
            << "use of undeclared identifier 'UNNotificationPresentationOptionBanners'";
        QTest::newRow("a Foundation selector") << "BusyMac.mm" << "beginActivityWithOptions:" << "beginActivityWithOption:"
                                               << "no visible @interface for 'NSProcessInfo'";
        // Dropping the conversion leaves a QString where an NSString pointer is needed.
        QTest::newRow("a Qt string for an NSString") << "FilePanels.mm" << "message.toNSString()" << "message"
                                                     << "no viable conversion from 'const QString' to 'NSString *'";
        // ARC allows no implicit conversion from an object pointer to void*.
        QTest::newRow("an object kept in a plain pointer under ARC")
            << "BusyMac.mm" << "id<NSObject> busyActivity" << "void* busyActivity"
            << "cannot initialize a variable of type 'void *'";
    }

    void judgesTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        const Check check = checkChanged(file, from, to);
        if (error.isEmpty()) {
            QVERIFY2(check.status == 0, qPrintable(check.output));
            // A pass must open with "ok ", while "FAILED " below may stand anywhere, since the
            // output also holds the compiler's errors.
            QVERIFY2(check.output.startsWith(QLatin1String("ok ")), qPrintable(check.output));
        } else {
            // Exactly 1, so that a run that never finished (-1) or a row that no longer fits its
            // file (-2) does not count as a refusal.
            QVERIFY2(check.status == 1, qPrintable(check.output));
            QVERIFY2(check.output.contains(QStringLiteral("error: ") + error), qPrintable(check.output));
            QVERIFY2(check.output.contains(QLatin1String("FAILED ")), qPrintable(check.output));
        }
    }

    // Each file is compiled for one Mac architecture: the faults are the same on both.
    void judgesMacCpp_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("faultLine");
        QTest::addColumn<QString>("error");
        // Apple's headers mark a newer call so; the stand-in below is one that macOS 13 lacks.
        const QString newerCall = QStringLiteral(
            "__attribute__((availability(macos, introduced = 14.0))) extern \"C\" int newerCall(void);");
        // Calls newerCall too, but behind __builtin_available, so the guard must be accepted. The
        // line number 0 is not used when no error is expected.
        QTest::newRow("sound") << QStringList {
            "#include <cstdint>", "#include <initializer_list>", "#include <mach-o/dyld.h>", "#include <sys/sysctl.h>",
            newerCall,
            "int sound()",
            "{",
            "    int sum = 0;",
            "    for (const int value : { 1, 2 })",
            "        sum += value;",
            "    int flag = 0;",
            "    size_t size = sizeof flag;",
            "    sysctlbyname(\"hw.optional.arm64\", &flag, &size, nullptr, 0);",
            "    uint32_t length = 0;",
            "    _NSGetExecutablePath(nullptr, &length);",
            "    if (__builtin_available(macOS 14.0, *))",
            "        sum += newerCall();",
            "    return sum + flag + int(length);",
            "}" } << 0 << "";
        // Lines count from 1: the loop over the braced list is the fifth string, hence 5.
        QTest::newRow("a missing include")
            << QStringList { "#include <fcntl.h>", "int f(int a, int b)", "{", "    int sum = 0;",
                             "    for (const int value : { a, b })", "        sum += value;", "    return sum;", "}" }
            << 5 << "cannot deduce type of initializer list because std::initializer_list was not found";
        QTest::newRow("a call macOS 13 lacks, unguarded")
            << QStringList { newerCall, "int f()", "{", "    return newerCall();", "}" } << 4
            << "'newerCall' is only available on macOS 14.0 or newer [-Werror,-Wunguarded-availability-new]";
        QTest::newRow("a misspelt Apple call")
            << QStringList { "#include <sys/sysctl.h>", "int f(int* flag, size_t* size)", "{",
                             "    return sysctlbynam(\"hw.optional.arm64\", flag, size, nullptr, 0);", "}" }
            << 4 << "use of undeclared identifier 'sysctlbynam'";
        // The function takes a uint32_t pointer, and a size_t pointer does not convert to it.
        QTest::newRow("a wrong type")
            << QStringList { "#include <cstddef>", "#include <mach-o/dyld.h>", "int f()", "{", "    size_t length = 0;",
                             "    return _NSGetExecutablePath(nullptr, &length);", "}" }
            << 6 << "no matching function for call to '_NSGetExecutablePath'";
    }

    void judgesMacCpp()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, faultLine);
        QFETCH(QString, error);
        QTemporaryDir folder;
        QFile planted(folder.filePath(QStringLiteral("planted.cpp")));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        QVERIFY(planted.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') > 0);
        planted.close();
        // The target names macOS 13.0, below the 14.0 at which newerCall is introduced; that is
        // what makes the unguarded call an error.
        const Check check = runCheck({ QStringLiteral("--target"), QStringLiteral("aarch64-macos.13.0"), planted.fileName() });
        if (error.isEmpty()) {
            QVERIFY2(check.status == 0, qPrintable(check.output));
        } else {
            QVERIFY2(check.status == 1, qPrintable(check.output));
            const QString where = QStringLiteral("%1:%2:").arg(planted.fileName()).arg(faultLine);
            QVERIFY2(check.output.contains(where), qPrintable(check.output));
            QVERIFY2(check.output.contains(QStringLiteral("error: ") + error), qPrintable(check.output));
        }
    }
};

QTEST_GUILESS_MAIN(CheckMacTest)
#include "check_mac_test.moc"
