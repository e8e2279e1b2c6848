/*
 * Saves three environment variables, overrides them, and puts them back on destruction; nested
 * guards must therefore end in reverse order.
 */
#include "EnvironmentGuard.h"

namespace {

std::optional<QByteArray> current(const char* name)
{
    // qgetenv gives an empty array for an unset variable too, so this check is what lets the
    // destructor tell unset from empty.
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qgetenv(name);
}

void setOrUnset(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

}

EnvironmentGuard::EnvironmentGuard(const QString& home, const QString& dataHome)
    : saved_ { { "HOME", current("HOME") },
               { "CFFIXED_USER_HOME", current("CFFIXED_USER_HOME") },
               { "XDG_DATA_HOME", current("XDG_DATA_HOME") } }
{
    qputenv("HOME", home.toUtf8());
    qputenv("CFFIXED_USER_HOME", home.toUtf8());
    setOrUnset("XDG_DATA_HOME", dataHome.isEmpty() ? std::nullopt : std::optional(dataHome.toUtf8()));
}

EnvironmentGuard::~EnvironmentGuard()
{
    for (const Saved& saved : saved_)
        setOrUnset(saved.name, saved.value);
}
