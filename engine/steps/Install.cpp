#include "engine/Installer.h"
void Installer::install() {}
