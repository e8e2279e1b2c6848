#include "engine/Installer.h"
void Installer::commandLineTools() {}
void Installer::rosetta() {}
void Installer::buildTools() {}
