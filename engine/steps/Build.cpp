#include "engine/Installer.h"
void Installer::build() {}
