/*
 * Builds the table of programs the steps call: the paths shared by both systems first, then
 * addSystemPrograms adds what differs, such as the tools check and the copy command.
 */
#include "Programs.h"

#include "Platform.h"
#include "SystemPrograms.h"

Programs Programs::forThisSystem()
{
    Programs p;
    p.rosettaCheck = { QStringLiteral("/usr/bin/arch"), { QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true") } };
    p.osascript = QStringLiteral("/usr/bin/osascript");
    p.curl = QStringLiteral("/usr/bin/curl");
    p.tar = QStringLiteral("/usr/bin/tar");
    p.unzip = QStringLiteral("/usr/bin/unzip");
    p.python3 = QStringLiteral("/usr/bin/python3");
    p.git = QStringLiteral("/usr/bin/git");
    p.gitRelay = platform::executablePath();
    p.bash = QStringLiteral("/bin/bash");
    platform::addSystemPrograms(p);
    return p;
}
