#include "engine/Installer.h"
void Installer::source() {}
double Installer::freeGB(const QString&) const { return 0; }
