/*
 * Reads a single file whole, or walks a folder and records each entry in a map sorted by relative
 * path, with the single-file read supplying the contents.
 */
#include "FileContents.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = root.relativeFilePath(entry.filePath());
        // Tested before isDir(), which follows links: a link to a folder would otherwise be
        // recorded as "folder".
        if (entry.isSymLink())
            tree.insert(name, "link to " + QFile::encodeName(entry.symLinkTarget()));
        else if (entry.isDir())
            tree.insert(name, "folder");
        else
            tree.insert(name, contentsOf(entry.filePath()));
    }
    return tree;
}
