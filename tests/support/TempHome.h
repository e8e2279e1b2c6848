// A fresh home folder for one test: HOME (and on the Mac CFFIXED_USER_HOME, which the system
// reads first) points into a temporary folder for the fixture's life, so the tools folder, the
// Applications folder and the game search roots are the test's own.
#pragma once

#include "EnvironmentGuard.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();

    QString path() const { return dir_.path(); }
    // Makes the folder (and its parents) below the home folder and returns its path.
    QString make(const QString& relative) const;
    // Writes a file below the home folder, making its folder first.
    QString write(const QString& relative, const QByteArray& contents = {}) const;

private:
    QTemporaryDir dir_;
    EnvironmentGuard environment_;
};
