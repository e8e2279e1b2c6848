#include "Installer.h"

void Installer::fetch(const QString&, const QString&, const QString&) { throw Failed { "fetch" }; }
