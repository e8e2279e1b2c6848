// The user-interface language, chosen once by the entry point before any Installer exists
// and only read afterwards, from any thread.
#pragma once

#include <QString>
#include <QStringList>

extern bool thai;

// The Thai text when the interface is Thai, the English text otherwise.
QString L(const char* thaiText, const char* englishText);

// Thai when the first preferred language tag begins with "th" (case-sensitive); only the first counts.
bool prefersThai(const QStringList& preferredLanguages);
