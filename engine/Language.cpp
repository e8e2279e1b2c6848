/*
 * Picks the Thai or the English wording by one shared flag, read at each call; both texts must be
 * UTF-8.
 */
#include "Language.h"

bool thai = false;

QString L(const char* thaiText, const char* englishText)
{
    return QString::fromUtf8(thai ? thaiText : englishText);
}

bool prefersThai(const QStringList& preferredLanguages)
{
    const QString first = preferredLanguages.isEmpty() ? QString() : preferredLanguages.first();
    return first.startsWith(QStringLiteral("th"), Qt::CaseSensitive);
}
