/*
 * Describes the wanted screens in a JSON file and names that file in QT_QPA_PLATFORM, from which
 * Qt's offscreen platform takes its screens when the application is made.
 */
#include "OffscreenScreens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

void useOffscreenScreens(const QList<QRect>& screens)
{
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect& screen = screens[i];
        // Equal logical and base DPI with a ratio of 1 mean no scaling, so sizes in a test are the
        // rectangle's own numbers.
        list.append(QJsonObject { { "name", QStringLiteral("screen %1").arg(i) },
                                  { "x", screen.x() },
                                  { "y", screen.y() },
                                  { "width", screen.width() },
                                  { "height", screen.height() },
                                  { "logicalDpi", 96 },
                                  { "logicalBaseDpi", 96 },
                                  { "dpr", 1 } });
    }
    // Read when the platform starts, and removed when the program ends.
    static QTemporaryDir folder;
    // The folder is static, so a second call overwrites the same file and its screens replace the
    // earlier ones.
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QJsonDocument(QJsonObject { { "screens", list } }).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
}
