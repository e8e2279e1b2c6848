// Small stand-ins for the programs the steps call, written as bash scripts into a test folder.
#pragma once

#include <QString>
#include <QStringList>

// Writes an executable bash script with this body and returns its absolute path.
QString writeProgram(const QString& folder, const QString& name, const QString& body);

// A program that appends its arguments, one per line, to "<its path>.args", runs the extra
// shell lines, and exits with the status.
QString recordingProgram(const QString& folder, const QString& name, int status = 0,
                         const QString& extra = {});

// The arguments of every call of a recording program, in call order; one list per call.
QList<QStringList> recordedCalls(const QString& program);
