/*
 * Builds test archives by handing short Python scripts to the system's python3, with the output
 * path or folder and the version as arguments. The makers look only at whether the script
 * succeeded, while the digest function also uses what it printed. Nothing is cached: each call
 * starts a new process and blocks until it ends.
 */
#include "Archives.h"

#include <QProcess>

#include <optional>

namespace {

// Runs a Python script with arguments; its standard output, or nothing when it failed.
std::optional<QByteArray> python(const char* script, const QStringList& arguments)
{
    QProcess process;
    // Python's error text goes straight to the test's own error output, so a traceback is seen and
    // never mixes with the result.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("/usr/bin/python3"), QStringList { QStringLiteral("-c"), QString::fromUtf8(script) } + arguments);
    // Covers a program that did not start, one still running after 120 seconds, a crash and a
    // non-zero exit.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The size has to be set by hand: addfile copies only that many bytes, and a new TarInfo has size
// 0.
const char* cmakeScript = R"(
import io, sys, tarfile
path, version = sys.argv[1], sys.argv[2]
body = ('#!/bin/sh\necho "cmake version %s"\n' % version).encode()
with tarfile.open(path, 'w:gz') as archive:
    for folder in ['', '/CMake.app', '/CMake.app/Contents', '/CMake.app/Contents/bin']:
        entry = tarfile.TarInfo('cmake-%s-macos-universal%s' % (version, folder))
        entry.type, entry.mode = tarfile.DIRTYPE, 0o755
        archive.addfile(entry)
    entry = tarfile.TarInfo('cmake-%s-macos-universal/CMake.app/Contents/bin/cmake' % version)
    entry.size, entry.mode = len(body), 0o755
    archive.addfile(entry, io.BytesIO(body))
)";

// The upper 16 bits of external_attr hold the Unix mode, here a regular file with 0755, and system
// 3 marks it as Unix, so unpacking can restore the executable bit.
const char* ninjaScript = R"(
import sys, zipfile
path, version = sys.argv[1], sys.argv[2]
entry = zipfile.ZipInfo('ninja')
entry.external_attr = (0o100755 << 16)
entry.create_system = 3
with zipfile.ZipFile(path, 'w') as archive:
    archive.writestr(entry, '#!/bin/sh\necho %s\n' % version)
)";

// RECORD lists each file's digest as unpadded URL-safe base64 and its size. Its own row leaves
// both empty, since a file cannot contain its own digest.
const char* wheelScript = R"(
import base64, hashlib, os, sys, zipfile
folder, version = sys.argv[1], sys.argv[2]
info = 'capstone-%s.dist-info' % version
files = {
    'capstone/__init__.py': '__version__ = "%s"\n' % version,
    info + '/METADATA': 'Metadata-Version: 2.1\nName: capstone\nVersion: %s\n' % version,
    info + '/WHEEL': 'Wheel-Version: 1.0\nGenerator: fixture\nRoot-Is-Purelib: true\nTag: py3-none-any\n',
}
def digest(text):
    raw = hashlib.sha256(text.encode()).digest()
    return 'sha256=' + base64.urlsafe_b64encode(raw).rstrip(b'=').decode()
record = ''.join('%s,%s,%d\n' % (name, digest(text), len(text.encode())) for name, text in files.items())
files[info + '/RECORD'] = record + info + '/RECORD,,\n'
with zipfile.ZipFile(os.path.join(folder, 'capstone-%s-py3-none-any.whl' % version), 'w') as wheel:
    for name, text in files.items():
        wheel.writestr(name, text)
)";

const char* hashScript = R"(
import hashlib, sys
print(hashlib.sha256(open(sys.argv[1], 'rb').read()).hexdigest())
)";

}

bool makeCMakeArchive(const QString& path, const QString& version)
{
    return python(cmakeScript, { path, version }).has_value();
}

bool makeNinjaZip(const QString& path, const QString& version)
{
    return python(ninjaScript, { path, version }).has_value();
}

bool makeCapstoneWheel(const QString& folder, const QString& version)
{
    return python(wheelScript, { folder, version }).has_value();
}

QString sha256OfFile(const QString& path)
{
    return QString::fromLatin1(python(hashScript, { path }).value_or(QByteArray())).trimmed();
}
