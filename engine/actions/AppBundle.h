// Whether an app bundle is the Quorvale this installer puts into Applications: told by where it
// is and by the identifier its Info.plist gives, never by its name alone. Plain file reads, any
// thread.
#pragma once

#include "engine/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The CFBundleIdentifier of the bundle's Contents/Info.plist (the XML form the build writes);
// nothing when there is none.
std::optional<QString> bundleIdentifier(const QString& app);

// The folders the install step puts the app in: the shared one, and the user's own.
QStringList applicationsFolders(const Settings& settings);

// An absolute path written plainly (no "." or ".." or doubled "/"), that is no link, directly in
// one of the Applications folders (compared by identity), of a bundle with Quorvale's identifier.
bool isOurApp(const QString& path, const Settings& settings);

// The bundles in the Applications folders that isOurApp accepts.
QStringList ourAppsInApplications(const Settings& settings);
