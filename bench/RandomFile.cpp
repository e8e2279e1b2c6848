/*
 * Fills one buffer with fresh random numbers for each megabyte and appends it to the file.
 */
#include "RandomFile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

bool writeRandomFile(const QString& path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1'000'000, Qt::Uninitialized);
    for (qint64 i = 0; i < megabytes; ++i) {
        // 1,000,000 / 4 is 250,000 whole numbers, leaving no byte unset.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        if (file.write(block) != block.size())
            return false;
    }
    return true;
}
