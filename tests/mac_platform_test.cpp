// The platform queries against the real Mac they run on: the startup volume's type and free
// space as df sees them, the machine name as uname prints it, the Mac's own programs, the
// quality of service of the pipeline's thread, and the power assertion that keeps a run awake
// as the system lists it. Built on the Mac only.
#include "engine/KeepAwake.h"
#include "engine/platform/Platform.h"
#include "engine/Settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/pwr_mgt/IOPMLib.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// "df -k /": the volume's size and its plain free space, in bytes.
struct DiskFigures {
    double size = 0;
    double available = 0;
};

DiskFigures dfFigures()
{
    const QStringList lines = outputOf(QStringLiteral("/bin/df"), { QStringLiteral("-k"), QStringLiteral("/") })
                                  .split(QLatin1Char('\n'));
    const QStringList fields = lines.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return { fields.value(1).toDouble() * 1024, fields.value(3).toDouble() * 1024 };
}

// The types of the power assertions that this process holds under the name, as the system
// lists them for every process.
QStringList heldAssertions(const QString& name)
{
    CFDictionaryRef byProcess = nullptr;
    // IOPMCopyAssertionsByProcess (IOKit/pwr_mgt/IOPMLib.h, macOS 10.5): arrays of assertions
    // under each process's id.
    if (IOPMCopyAssertionsByProcess(&byProcess) != kIOReturnSuccess || byProcess == nullptr)
        return { QStringLiteral("(the system did not list its assertions)") };
    const int pid = ::getpid();
    // CFNumberCreate (CoreFoundation/CFNumber.h, macOS 10.0).
    const CFNumberRef key = CFNumberCreate(nullptr, kCFNumberIntType, &pid);
    // CFDictionaryGetValue (CoreFoundation/CFDictionary.h), CFArrayGetCount and
    // CFArrayGetValueAtIndex (CoreFoundation/CFArray.h), all macOS 10.0.
    const auto assertions = static_cast<CFArrayRef>(CFDictionaryGetValue(byProcess, key));
    QStringList types;
    for (CFIndex i = 0; assertions != nullptr && i < CFArrayGetCount(assertions); ++i) {
        const auto assertion = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(assertions, i));
        // kIOPMAssertionNameKey, kIOPMAssertionTypeKey (IOKit/pwr_mgt/IOPMLib.h, macOS 10.5).
        const auto assertionName = static_cast<CFStringRef>(CFDictionaryGetValue(assertion, kIOPMAssertionNameKey));
        const auto type = static_cast<CFStringRef>(CFDictionaryGetValue(assertion, kIOPMAssertionTypeKey));
        if (assertionName != nullptr && type != nullptr && QString::fromCFString(assertionName) == name)
            types.append(QString::fromCFString(type));
    }
    // CFRelease (CoreFoundation/CFBase.h, macOS 10.0).
    CFRelease(key);
    CFRelease(byProcess);
    return types;
}

}

class MacPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void startupVolumeIsApfs()
    {
        QCOMPARE(platform::volumeTypeName(QStringLiteral("/")), std::optional<QString>(QStringLiteral("apfs")));
        QCOMPARE(platform::volumeTypeName(QStringLiteral("/no such folder")), std::nullopt);
    }

    void freeSpaceAgreesWithDf()
    {
        const DiskFigures df = dfFigures();
        QVERIFY2(df.size > 0 && df.available > 0, "df printed no figures for /");
        const std::optional<double> free = platform::availableBytes(QStringLiteral("/"));
        QVERIFY(free);
        // The figure for important use may add purgeable space to df's, never the whole volume;
        // a little slack for files written between the two questions.
        QVERIFY2(*free >= df.available * 0.95 && *free <= df.size,
                 qPrintable(QStringLiteral("%1 against df's %2 of %3").arg(*free).arg(df.available).arg(df.size)));
    }

    void machineNameIsUnames()
    {
        const QString name = platform::machineName();
        QVERIFY2(name == QStringLiteral("arm64") || name == QStringLiteral("x86_64"), qPrintable(name));
        QCOMPARE(name, outputOf(QStringLiteral("/usr/bin/uname"), { QStringLiteral("-m") }));
        if (name == QStringLiteral("arm64"))
            QCOMPARE(platform::arm64Flag(), std::optional<int>(1));
    }

    void programsAreTheMacs()
    {
        const Programs programs = Programs::forThisSystem();
        QCOMPARE(programs.toolsCheck.size(), 2);
        QCOMPARE(programs.toolsCheck[0].program, QStringLiteral("/usr/bin/xcode-select"));
        QCOMPARE(programs.toolsCheck[0].arguments, QStringList { QStringLiteral("-p") });
        QCOMPARE(programs.toolsCheck[1].program, QStringLiteral("/usr/bin/xcrun"));
        QVERIFY(programs.toolsInstall);
        QCOMPARE(programs.toolsInstall->program, QStringLiteral("/usr/bin/xcode-select"));
        QCOMPARE(programs.toolsInstall->arguments, QStringList { QStringLiteral("--install") });
        QCOMPARE(programs.copyApp.program, QStringLiteral("/usr/bin/ditto"));
        QVERIFY(programs.copyApp.arguments.isEmpty());
        // The run holds a power assertion of its own: no helper program to be orphaned.
        QVERIFY(!programs.keepAwake);
        QVERIFY(KeepAwake::possible(programs));
        // Every program named is there to run on this Mac.
        const QStringList named { programs.toolsCheck[0].program, programs.toolsCheck[1].program,
                                  programs.rosettaCheck.program, programs.rosettaCheck.arguments.last(),
                                  programs.osascript, programs.curl, programs.tar, programs.unzip,
                                  programs.python3, programs.git, programs.bash, programs.copyApp.program };
        for (const QString& program : named)
            QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
        // The tools the checks ask for are installed on a Mac that builds this program.
        for (const Command& check : programs.toolsCheck)
            QCOMPARE(QProcess::execute(check.program, check.arguments), 0);
    }

    void pipelineThreadIsUserInitiated()
    {
        qos_class_t seen = QOS_CLASS_UNSPECIFIED;
        std::thread([&seen] {
            platform::markUserInitiated();
            seen = qos_class_self();
        }).join();
        QCOMPARE(int(seen), int(QOS_CLASS_USER_INITIATED));
    }

    // Held from the run's start to its end, the display free to sleep, and given back.
    void keepAwakeHoldsAPowerAssertionWhileItLives()
    {
        const QString name = QStringLiteral("Building Quorvale");
        QCOMPARE(heldAssertions(name), QStringList());
        {
            const KeepAwake awake(std::nullopt, QProcessEnvironment());
            QTRY_COMPARE(heldAssertions(name), QStringList { QStringLiteral("PreventUserIdleSystemSleep") });
        }
        QTRY_COMPARE(heldAssertions(name), QStringList());
    }
};

QTEST_GUILESS_MAIN(MacPlatformTest)
#include "mac_platform_test.moc"
