// The interface language of the real program started by a test. Qt reads LANGUAGE on Linux;
// on the Mac it reads the user's preferred languages instead, which the AppleLanguages setting
// given on the program's command line replaces for that one process.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Puts the language ("th_TH", "en_US") in the environment and gives the arguments that choose
// it on the Mac (none elsewhere), to come before the program's own.
QStringList chooseLanguage(QProcessEnvironment& environment, const QString& language);
