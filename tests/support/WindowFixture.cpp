#include "WindowFixture.h"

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
    // One that a start or an action of the model stopped is gone: a new one is lent.
    if (host_ && host_->over())
        host_.reset();
    if (!host_)
        host_ = std::make_unique<LentHost>(inst());
    return **host_;
}

void WindowFixture::publish(const RunState& state)
{
    auto shown = std::make_shared<bool>(false);
    host().post([state, shown](RunState& fields) {
        fields = state;
        *shown = true;
    });
    if (!QTest::qWaitFor([&] { return *shown; }))
        QTest::qFail("the model never showed the state published", __FILE__, __LINE__);
}
