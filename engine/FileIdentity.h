// Which file or folder a path names, as the file system knows it (device and inode), so that two
// spellings of one folder (another Unicode form, another case, a link on the way) are known as
// one, and a link is known as a link. Plain calls, any thread.
#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The entry the path ends in, never what a link there points to; nothing when there is none.
std::optional<FileIdentity> entryIdentity(const QString& path);
// What the path leads to, links followed; nothing when it leads nowhere.
std::optional<FileIdentity> targetIdentity(const QString& path);

// Whether both paths lead to one and the same existing file or folder.
bool sameFile(const QString& one, const QString& other);

// Whether the entry the path ends in is a symbolic link.
bool isLink(const QString& path);
