// The reading of a process's start strings as the Mac's kernel lays them out (KERN_PROCARGS2):
// the environment alone, never an argument nor the system's strings after it.
#include "engine/platform/StartEnvironment.h"

#include <QtTest>
#include <cstring>

namespace {

// The kernel's layout: the count, the executable's path, NULs padding it, then the strings.
QByteArray laidOut(int count, const QByteArray& path, int padding, const QList<QByteArray>& strings)
{
    QByteArray buffer(sizeof count, '\0');
    std::memcpy(buffer.data(), &count, sizeof count);
    buffer += path + QByteArray(1 + padding, '\0');
    for (const QByteArray& string : strings)
        buffer += string + '\0';
    return buffer;
}

}

class StartEnvironmentTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheEnvironmentAlone_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QList<QByteArray>>("environment");
        using Strings = QList<QByteArray>;
        const QByteArray path = "/bin/sh";
        const Strings apple { "", "executable_path=/bin/sh", "ptr_munge=", "main_stack=" };
        QTest::newRow("arguments, environment, the system's strings")
            << laidOut(2, path, 6, Strings { "sh", "QUORVALE_INSTALLER_RUN=7", "HOME=/h", "LANG=C" } + apple)
            << Strings { "HOME=/h", "LANG=C" };
        // An argument that looks like an entry is still an argument.
        QTest::newRow("an argument like an entry")
            << laidOut(2, path, 2, Strings { "sh", "QUORVALE_INSTALLER_RUN=7", "" } + apple) << Strings {};
        QTest::newRow("no padding after the path")
            << laidOut(1, path, 0, Strings { "sh", "A=1", "" }) << Strings { "A=1" };
        QTest::newRow("an empty argument in the middle")
            << laidOut(3, path, 3, Strings { "sh", "", "x", "A=1", "B=2", "" }) << Strings { "A=1", "B=2" };
        QTest::newRow("no environment") << laidOut(1, path, 1, Strings { "sh", "" } + apple) << Strings {};
        QTest::newRow("no empty string before the end")
            << laidOut(1, path, 1, Strings { "sh", "A=1", "B=2" }) << Strings { "A=1", "B=2" };
        // A buffer the kernel cut short: what is whole is read, a cut entry is not.
        QTest::newRow("an entry cut off")
            << laidOut(1, path, 1, Strings { "sh", "A=1" }) + "B=" << Strings { "A=1" };
        QTest::newRow("fewer arguments than counted")
            << laidOut(4, path, 1, Strings { "sh", "A=1" }) << Strings {};
        QTest::newRow("a negative count") << laidOut(-1, path, 1, Strings { "A=1", "" }) << Strings {};
        QTest::newRow("the path cut off") << laidOut(0, path, 0, Strings {}).chopped(4) << Strings {};
        QTest::newRow("shorter than the count") << QByteArray("\1\0", 2) << Strings {};
        QTest::newRow("empty") << QByteArray() << Strings {};
    }

    void readsTheEnvironmentAlone()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(QList<QByteArray>, environment);
        QCOMPARE(platform::startEnvironment(buffer), environment);
    }
};

QTEST_GUILESS_MAIN(StartEnvironmentTest)
#include "start_environment_test.moc"
