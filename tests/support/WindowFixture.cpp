#include "WindowFixture.h"

#include <QDir>
#include <QTest>

WindowFixture::WindowFixture()
    : delegate(dialogs, quietSettings(QDir(home.path()).filePath(QStringLiteral("stand-ins"))))
{
    // The delegate builds its window once the event loop turns.
    QTest::qWaitFor([this] { return delegate.window() != nullptr; });
}
