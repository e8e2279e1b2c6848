#include "AppearancePlatform.h"

#include <QApplication>
#include <QStyleHints>

bool useSystemDarkStyle([[maybe_unused]] QApplication& app)
{
    // The Mac's own style can be asked for its dark appearance from Qt 6.8 on.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    app.styleHints()->setColorScheme(Qt::ColorScheme::Dark);
    return true;
#else
    return false;
#endif
}
