#include "ProgramLanguage.h"

QStringList chooseLanguage(QProcessEnvironment& environment, const QString& language)
{
    environment.insert(QStringLiteral("LANGUAGE"), language);
#ifdef Q_OS_MACOS
    // A property list array of language tags: th_TH is th-TH there.
    QString tag = language;
    return { QStringLiteral("-AppleLanguages"), QLatin1Char('(') + tag.replace(QLatin1Char('_'), QLatin1Char('-')) + QLatin1Char(')') };
#else
    return {};
#endif
}
