// The app bundle's Info.plist and its Thai texts, read from the source: macOS refuses a bundle
// whose Info.plist is not well formed and drops a whole .strings file over one bad line, so
// these are checked here, where no Mac builds the bundle. Each folder the game search looks in,
// and another app's data (Whisky's bottles), needs its reason, in English and in Thai.
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>

namespace {

QString sourceText(const QString& relative)
{
    QFile file(QStringLiteral(SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every <string> in the dictionary under the <key> before it (an array gives several).
QMap<QString, QStringList> plistStrings(const QString& text, QString* error)
{
    QMap<QString, QStringList> values;
    QXmlStreamReader xml(text);
    QString key;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("key"))
            key = xml.readElementText();
        else if (xml.name() == QLatin1String("string"))
            values[key].append(xml.readElementText());
    }
    *error = xml.hasError() ? xml.errorString() : QString();
    return values;
}

// The "key" = "text"; lines of a .strings file; a line that is neither a pair, a comment nor
// empty is reported under the key "?".
QMap<QString, QString> stringsFile(const QString& text)
{
    static const QRegularExpression pair(QStringLiteral("^\"(\\w+)\" = \"([^\"\\\\]*)\";$"));
    QMap<QString, QString> values;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1String("/*")))
            continue;
        const QRegularExpressionMatch match = pair.match(line);
        if (match.hasMatch())
            values.insert(match.captured(1), match.captured(2));
        else
            values.insert(QStringLiteral("?"), line);
    }
    return values;
}

bool hasThai(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}

}

class BundleTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        plist_ = plistStrings(sourceText(QStringLiteral("app/Info.plist.in")), &error);
        QCOMPARE(error, QString());
        thai_ = stringsFile(sourceText(QStringLiteral("app/th.lproj/InfoPlist.strings")));
        QVERIFY2(!thai_.contains(QStringLiteral("?")), qPrintable(thai_.value(QStringLiteral("?"))));
    }

    void searchedPlaceHasItsReason_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reason");
        for (const char* key : { "NSDesktopFolderUsageDescription", "NSDocumentsFolderUsageDescription",
                                 "NSDownloadsFolderUsageDescription", "NSRemovableVolumesUsageDescription",
                                 "NSNetworkVolumesUsageDescription" })
            QTest::newRow(key) << QString::fromLatin1(key) << "Quorvale Installer looks here for your VORNHOLM game files.";
        // macOS 14 and later ask before the search reads another app's container.
        QTest::newRow("NSAppDataUsageDescription")
            << "NSAppDataUsageDescription" << "Quorvale Installer looks in Whisky's bottles for your VORNHOLM game files.";
    }
    void searchedPlaceHasItsReason()
    {
        QFETCH(QString, key);
        QFETCH(QString, reason);
        QCOMPARE(plist_.value(key), QStringList { reason });
        const QString thai = thai_.value(key);
        QVERIFY2(hasThai(thai) && thai.contains(QLatin1String("VORNHOLM")), qPrintable(thai));
        if (reason.contains(QLatin1String("Whisky")))
            QVERIFY2(thai.contains(QLatin1String("Whisky")), qPrintable(thai));
    }

    void thaiTextsTranslateTheBundlesOwnKeys()
    {
        for (const QString& key : thai_.keys())
            QVERIFY2(plist_.contains(key), qPrintable(key));
        QCOMPARE(plist_.value(QStringLiteral("CFBundleLocalizations")), (QStringList { "en", "th" }));
    }

    void versionsComeFromTheBuild()
    {
        QCOMPARE(plist_.value(QStringLiteral("LSMinimumSystemVersion")),
                 QStringList { QStringLiteral("${CMAKE_OSX_DEPLOYMENT_TARGET}") });
        QCOMPARE(plist_.value(QStringLiteral("CFBundleShortVersionString")),
                 QStringList { QStringLiteral("${MACOSX_BUNDLE_SHORT_VERSION_STRING}") });
    }

private:
    QMap<QString, QStringList> plist_;
    QMap<QString, QString> thai_;
};

QTEST_GUILESS_MAIN(BundleTextsTest)
#include "bundle_texts_test.moc"
