// Small archives shaped like the real downloads, made with Python's own zipfile and tarfile
// so that they do not depend on the programs under test. Each returns false when it failed.
#pragma once

#include <QString>

// A gzip tarball whose one top folder holds CMake.app/Contents/bin/cmake, an executable
// script that prints "cmake version <version>".
bool makeCMakeArchive(const QString& path, const QString& version = QStringLiteral("3.31.6"));

// A zip holding one executable "ninja" that prints the version.
bool makeNinjaZip(const QString& path, const QString& version = QStringLiteral("1.12.1"));

// A pure-Python wheel of a package named capstone (capstone/__init__.py defines __version__),
// written into the folder under its standard name, for pip to find with --find-links.
bool makeCapstoneWheel(const QString& folder, const QString& version = QStringLiteral("5.0.1"));

// The file's SHA-256 in lower-case hex, computed by Python's hashlib; empty when unreadable.
QString sha256OfFile(const QString& path);
