/*
 * Picks the environment out of a process's argument buffer: an int count, the program's path, NUL
 * padding, that many arguments, then the entries. A buffer cut short before the entries gives an
 * empty list.
 */
#include "StartEnvironment.h"

#include <cstring>
#include <optional>

namespace platform {

namespace {

// Reads the strings of a buffer one at a time; a string the buffer cuts off is no string.
class Strings {
public:
    explicit Strings(QByteArrayView rest)
        : rest_(rest)
    {
    }

    std::optional<QByteArrayView> next()
    {
        const qsizetype end = rest_.indexOf('\0');
        if (end < 0)
            return std::nullopt;
        const QByteArrayView string = rest_.first(end);
        rest_ = rest_.sliced(end + 1);
        return string;
    }

    void skipNuls()
    {
        while (!rest_.isEmpty() && rest_.front() == '\0')
            rest_ = rest_.sliced(1);
    }

private:
    QByteArrayView rest_;
};

}

QList<QByteArray> startEnvironment(QByteArrayView processArguments)
{
    int count = 0;
    if (processArguments.size() < qsizetype(sizeof count))
        return {};
    std::memcpy(&count, processArguments.data(), sizeof count);
    if (count < 0)
        return {};
    Strings strings(processArguments.sliced(sizeof count));
    if (!strings.next())
        return {};
    strings.skipNuls();
    // With a count of 2, the strings "/bin/ls", padding, "ls", "-l", "A=1" and an empty one yield
    // just A=1.
    for (int argument = 0; argument < count; ++argument) {
        if (!strings.next())
            return {};
    }
    QList<QByteArray> environment;
    // An empty string or a cut-off one ends the list; entries read before it are kept, copied out
    // of the caller's buffer.
    for (auto entry = strings.next(); entry && !entry->isEmpty(); entry = strings.next())
        environment.append(entry->toByteArray());
    return environment;
}

}
