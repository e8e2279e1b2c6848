// Putting a finished copy in place in one step: with the system's exchange of two names, and
// with the renames used on volumes that cannot exchange.
#include "engine/Staging.h"
#include "support/FileContents.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

using Swap = std::function<std::error_code(const QString&, const QString&)>;

// The new copy waits in a staging folder of its own, as the steps keep it.
struct Places {
    TempHome home;
    QString staging = home.make("staging");
    QString from = staging + "/Quorvale.app";
    QString to = home.path() + "/Quorvale.app";
};

void makeApp(const QString& path, const QByteArray& build)
{
    QVERIFY(QDir().mkpath(path + "/Contents"));
    QFile file(path + "/Contents/build");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(build);
}

void makeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

}

Q_DECLARE_METATYPE(Swap)

class SwapTest : public QObject {
    Q_OBJECT

private slots:
    void newCopyTakesThePlace_data();
    void newCopyTakesThePlace();
    void failureLeavesThePlaceAsItWas_data();
    void failureLeavesThePlaceAsItWas();
};

void SwapTest::newCopyTakesThePlace_data()
{
    QTest::addColumn<Swap>("swap");
    QTest::addColumn<QString>("standing");   // what is at the place before: "", "app" or "file"
    QTest::addColumn<QString>("oldLandsAt"); // its name in the staging folder afterwards

    const Swap exchange = swapInto;
    const Swap renames = swapByRenames;
    QTest::newRow("exchange, an old app") << exchange << "app" << "Quorvale.app";
    QTest::newRow("exchange, a file") << exchange << "file" << "Quorvale.app";
    QTest::newRow("exchange, nothing") << exchange << "" << "";
    QTest::newRow("renames, an old app") << renames << "app" << "Quorvale.app.previous";
    QTest::newRow("renames, a file") << renames << "file" << "Quorvale.app.previous";
    QTest::newRow("renames, nothing") << renames << "" << "";
}

void SwapTest::newCopyTakesThePlace()
{
    QFETCH(Swap, swap);
    QFETCH(QString, standing);
    QFETCH(QString, oldLandsAt);
    Places places;
    makeApp(places.from, "new");
    if (standing == "app")
        makeApp(places.to, "old");
    else if (standing == "file")
        makeFile(places.to, "old");

    QCOMPARE(swap(places.from, places.to), std::error_code());

    QCOMPARE(treeOf(places.to).keys(), (QStringList { "Contents", "Contents/build" }));
    QCOMPARE(contentsOf(places.to + "/Contents/build"), QByteArray("new"));
    // The old one waits in the staging folder, whole, for the caller to remove.
    const QMap<QString, QByteArray> left = treeOf(places.staging);
    if (standing == "app") {
        QCOMPARE(left.keys(), (QStringList { oldLandsAt, oldLandsAt + "/Contents", oldLandsAt + "/Contents/build" }));
        QCOMPARE(left.value(oldLandsAt + "/Contents/build"), QByteArray("old"));
    } else if (standing == "file") {
        QCOMPARE(left, (QMap<QString, QByteArray> { { oldLandsAt, "old" } }));
    } else {
        QVERIFY(left.isEmpty());
    }
}

void SwapTest::failureLeavesThePlaceAsItWas_data()
{
    QTest::addColumn<Swap>("swap");
    QTest::newRow("exchange") << Swap(swapInto);
    QTest::newRow("renames") << Swap(swapByRenames);
}

// The new copy is missing, so the place must keep its old app (the renames move it aside first
// and must put it back).
void SwapTest::failureLeavesThePlaceAsItWas()
{
    QFETCH(Swap, swap);
    Places places;
    makeApp(places.to, "old");
    const QMap<QString, QByteArray> before = treeOf(places.home.path());

    QCOMPARE(swap(places.from, places.to), std::make_error_code(std::errc::no_such_file_or_directory));

    QCOMPARE(treeOf(places.home.path()), before);
}

QTEST_GUILESS_MAIN(SwapTest)
#include "swap_test.moc"
