// Points the home folder, as every part of the system sees it, at a sandbox for the guard's
// life: HOME, CFFIXED_USER_HOME (which the Mac reads before HOME) and XDG_DATA_HOME (unset, or
// the given data folder). The earlier values come back at the end, unset ones unset. Main
// thread only; lives within one test.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const QString& home, const QString& dataHome = {});
    ~EnvironmentGuard();

    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<QByteArray> value;
    };
    Saved saved_[3];
};
