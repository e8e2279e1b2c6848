// The window starts no message bus: where no session bus is known, it gives the bus library an
// address that names none, so that the library fails to connect instead of launching a bus
// that would outlive the installer. A bus that is known is left to be used.
#include "ui/SessionBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// The two variables the bus library reads, as they were before the test, put back after it.
class BusVariables {
public:
    BusVariables()
    {
        for (Saved& saved : saved_) {
            if (qEnvironmentVariableIsSet(saved.name))
                saved.value = qgetenv(saved.name);
        }
    }
    ~BusVariables()
    {
        for (const Saved& saved : saved_) {
            if (saved.value)
                qputenv(saved.name, *saved.value);
            else
                qunsetenv(saved.name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value;
    };
    Saved saved_[2] { { "DBUS_SESSION_BUS_ADDRESS", {} }, { "XDG_RUNTIME_DIR", {} } };
};

}

class SessionBusTest : public QObject {
    Q_OBJECT

private slots:
    void noBusIsStarted_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("busAtItsPlace");
        QTest::addColumn<QByteArray>("used");
        QTest::newRow("no bus known") << QByteArray() << false << QByteArray("disabled:");
        QTest::newRow("an address given") << QByteArray("unix:path=/run/user/1000/bus") << false
                                          << QByteArray("unix:path=/run/user/1000/bus");
        QTest::newRow("the user's bus at its usual place") << QByteArray() << true << QByteArray();
    }
    void noBusIsStarted()
    {
#ifdef Q_OS_MACOS
        QSKIP("The Mac has no session bus.");
#endif
        QFETCH(QByteArray, address);
        QFETCH(bool, busAtItsPlace);
        QFETCH(QByteArray, used);
        const BusVariables kept;
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        if (busAtItsPlace) {
            QFile bus(runtime.filePath("bus"));
            QVERIFY(bus.open(QIODevice::WriteOnly));
        }
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        startNoSessionBus();

        QCOMPARE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"), !used.isEmpty());
        QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), used);
    }
};

QTEST_GUILESS_MAIN(SessionBusTest)
#include "session_bus_test.moc"
