// Reading back what a step or a stand-in program wrote, in one call.
#pragma once

#include <QByteArray>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray contentsOf(const QString& path);
