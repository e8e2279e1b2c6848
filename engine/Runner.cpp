#include "ChildProcess.h"
#include "Installer.h"

int Installer::run(const QString&, const QStringList&, const std::optional<QString>&, const LineHandler&) { return -1; }
bool Installer::ok(const QString&, const QStringList&) { return false; }
QProcessEnvironment Installer::env() const { return QProcessEnvironment::systemEnvironment(); }
void terminateChildren() {}
