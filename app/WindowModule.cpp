#include "WindowModule.h"

#include "engine/Language.h"
#include "engine/Platform.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <dlfcn.h>

namespace {

const char* const moduleName = "quorvale-window.so";

int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}

// Beside the program, then where the Mac app keeps its plug-ins.
QString modulePath()
{
    const QString folder = QFileInfo(platform::executablePath()).absolutePath();
    for (const QString& candidate : { folder + QLatin1Char('/') + QLatin1String(moduleName),
                                      folder + QLatin1String("/../PlugIns/") + QLatin1String(moduleName) }) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return folder + QLatin1Char('/') + QLatin1String(moduleName);
}

}

int runWindowModule(int argc, char** argv)
{
    // Without a display Qt would end the process with its own text about its platform plugins.
    if (!platform::displayFound())
        return fail(L("ไม่พบจอภาพ จึงเปิดหน้าต่างไม่ได้ ใช้ --headless เพื่อติดตั้งโดยไม่มีหน้าต่าง "
                      "(หรือลอง scripts/demo)",
                      "No display was found, so the window cannot open: --headless installs without a window "
                      "(or try scripts/demo)."));
    const QString path = modulePath();
    // Never closed: the window's code runs until the process ends. Its functions are bound as
    // they are first called, so that loading it costs the window's start little.
    void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    const auto entry = module ? reinterpret_cast<decltype(&quorvaleRunWindow)>(::dlsym(module, "quorvaleRunWindow"))
                              : nullptr;
    if (!entry)
        return fail(L("เปิดหน้าต่างไม่ได้: โหลดส่วนหน้าต่างของตัวติดตั้งไม่ได้ (%1) ดาวน์โหลดตัวติดตั้งมาใหม่ "
                      "หรือใช้ --headless เพื่อติดตั้งโดยไม่มีหน้าต่าง",
                      "The window cannot open: the installer's window part could not be loaded (%1). Download "
                      "the installer again, or use --headless to install without a window.")
                        .arg(QString::fromLocal8Bit(::dlerror())));
    return entry(argc, argv);
}
