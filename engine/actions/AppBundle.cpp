/*
 * Finds the installed bundles by checking place first and content second. isOurApp tests the
 * path's form, then its parent folder's identity, and reads the property list through
 * bundleIdentifier only when those hold. ourAppsInApplications puts each ".app" entry through that
 * same test.
 */
#include "AppBundle.h"

#include "engine/FileIdentity.h"
#include "engine/Listing.h"
#include "engine/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

std::optional<QString> bundleIdentifier(const QString& app)
{
    QFile plist(joinPath(app, QStringLiteral("Contents/Info.plist")));
    if (!plist.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 1 MiB is read; in a longer file an identifier beyond that point is not found.
    QXmlStreamReader xml(plist.read(1024 * 1024));
    // The top dictionary's keys sit at depth 3: plist, dict, key.
    int depth = 0;
    // Set when the key just read was CFBundleIdentifier, so the next element at depth 3 is its
    // value: after that key, <string>com.example.app</string> returns "com.example.app". Another
    // key in that position gives nothing.
    bool next = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --depth;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth != 3)
            continue;
        const bool key = xml.name() == QLatin1String("key");
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        // readElementText has consumed the end tag, so the branch for EndElement will not see it
        // and the depth is lowered here.
        --depth;
        if (next)
            return key ? std::nullopt : std::optional<QString>(text);
        next = key && text == QLatin1String("CFBundleIdentifier");
    }
    return std::nullopt;
}

QStringList applicationsFolders(const Settings& settings)
{
    return { settings.applications, joinPath(QDir::homePath(), QStringLiteral("Applications")) };
}

bool isOurApp(const QString& path, const Settings& settings)
{
    // isDir follows links, so a link to a bundle has to be turned away by its own test.
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path || isLink(path) || !QFileInfo(path).isDir())
        return false;
    const QString folder = QFileInfo(path).path();
    bool inApplications = false;
    for (const QString& applications : applicationsFolders(settings))
        inApplications = inApplications || sameFile(folder, applications);
    // A bundle without a readable identifier gives an empty optional, which never equals appID.
    return inApplications && bundleIdentifier(path) == settings.appID;
}

QStringList ourAppsInApplications(const Settings& settings)
{
    QStringList apps;
    QList<FileIdentity> seen;
    for (const QString& folder : applicationsFolders(settings)) {
        const std::optional<FileIdentity> identity = targetIdentity(folder);
        // A folder that is missing is passed over, and when both paths lead to the same folder its
        // apps are listed once.
        if (!identity || seen.contains(*identity))
            continue;
        seen.append(*identity);
        for (const QString& name : entriesOf(folder)) {
            const QString app = joinPath(folder, name);
            if (name.endsWith(QStringLiteral(".app")) && isOurApp(app, settings))
                apps.append(app);
        }
    }
    return apps;
}
