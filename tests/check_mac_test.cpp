// scripts/check-mac, the Linux check of the Mac's Objective-C++: it passes the program's own
// file and fails a copy with one mistake of each kind the Mac's compiler would refuse (an
// AppKit name, the notification centre's, a Qt Mac declaration, ARC). Built off the Mac only.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Check {
    int status = -1;
    QString output;
};

// The panels file copied beside the window's headers, which it includes, with one change.
Check checkChanged(const QString& from, const QString& to)
{
    QTemporaryDir folder;
    const QDir source(QStringLiteral(SOURCE_DIR "/ui"));
    const QDir copy(folder.filePath(QStringLiteral("ui")));
    copy.mkpath(QStringLiteral("."));
    for (const QString& header : source.entryList({ QStringLiteral("*.h") }, QDir::Files))
        QFile::copy(source.filePath(header), copy.filePath(header));
    QFile original(source.filePath(QStringLiteral("FilePanels.mm")));
    if (!original.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(original.readAll());
    if (!from.isEmpty()) {
        if (!text.contains(from))
            return { -2, QStringLiteral("no \"%1\" in FilePanels.mm").arg(from) };
        text.replace(from, to);
    }
    QFile changed(copy.filePath(QStringLiteral("FilePanels.mm")));
    if (!changed.open(QIODevice::WriteOnly) || changed.write(text.toUtf8()) < 0)
        return {};
    changed.close();

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(SOURCE_DIR "/scripts/check-mac"), { changed.fileName() });
    if (!check.waitForFinished(120000) || check.exitStatus() != QProcess::NormalExit)
        return {};
    return { check.exitCode(), QString::fromUtf8(check.readAll()) };
}

}

class CheckMacTest : public QObject {
    Q_OBJECT

private slots:
    void judgesTheFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("error");
        QTest::newRow("as it is") << "" << "" << "";
        QTest::newRow("an AppKit constant") << "NSModalResponseOK" << "NSModalResponseYes"
                                            << "use of undeclared identifier 'NSModalResponseYes'";
        QTest::newRow("a notification centre option")
            << "UNNotificationPresentationOptionBanner" << "UNNotificationPresentationOptionBanners"
            << "use of undeclared identifier 'UNNotificationPresentationOptionBanners'";
        QTest::newRow("a Foundation selector") << "beginActivityWithOptions:" << "beginActivityWithOption:"
                                               << "no visible @interface for 'NSProcessInfo'";
        QTest::newRow("a Qt string for an NSString") << "message.toNSString()" << "message"
                                                     << "no viable conversion from 'const QString' to 'NSString *'";
        QTest::newRow("an object kept in a plain pointer under ARC")
            << "id<NSObject> busyActivity" << "void* busyActivity" << "cannot initialize a variable of type 'void *'";
    }

    void judgesTheFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, error);
        const Check check = checkChanged(from, to);
        if (error.isEmpty()) {
            QVERIFY2(check.status == 0, qPrintable(check.output));
            QVERIFY2(check.output.startsWith(QLatin1String("ok ")), qPrintable(check.output));
        } else {
            QVERIFY2(check.status == 1, qPrintable(check.output));
            QVERIFY2(check.output.contains(QStringLiteral("error: ") + error), qPrintable(check.output));
            QVERIFY2(check.output.contains(QLatin1String("FAILED ")), qPrintable(check.output));
        }
    }
};

QTEST_GUILESS_MAIN(CheckMacTest)
#include "check_mac_test.moc"
