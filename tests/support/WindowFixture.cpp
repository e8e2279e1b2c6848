#include "WindowFixture.h"

#include "StepThread.h"

#include <QDir>
#include <QTest>

namespace {

Settings preparedSettings(const TempHome& home, const WindowFixture::Prepare& prepare)
{
    if (prepare)
        prepare(home);
    return quietSettings(QDir(home.path()).filePath(QStringLiteral("stand-ins")));
}

}

WindowFixture::WindowFixture(const Prepare& prepare)
    : delegate(dialogs, preparedSettings(home, prepare))
{
    // The delegate builds its window once the event loop turns.
    if (!QTest::qWaitFor([this] { return delegate.window() != nullptr; }))
        qWarning("the window was not built");
}

WindowFixture::~WindowFixture() = default;

RunHost& WindowFixture::host()
{
    if (!host_)
        host_ = hostFor(inst());
    return *host_;
}
