// The texts of --help and --version, in the interface language.
#pragma once

#include <QString>

QString usageText();
QString versionText();
