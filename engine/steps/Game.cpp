#include "engine/Installer.h"
void Installer::game() {}
bool Installer::isGame(const QString&) { return false; }
std::optional<QString> Installer::findGame(const Settings&) { return std::nullopt; }
