/*
 * Takes the phase number out of a build script's output line by strict parsing; the byte test
 * decodes only lines with the right prefix, then leaves the decision to the text parser.
 */
#include "PhaseLine.h"

#include <charconv>

namespace {

// A decimal integer in the strict sense: an optional sign, then ASCII digits only.
std::optional<long long> strictInteger(QStringView text)
{
    const bool plus = text.startsWith(QLatin1Char('+'));
    const QStringView digits = text.mid(plus || text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    // from_chars takes a minus sign but not a plus sign.
    const QByteArray ascii = text.mid(plus ? 1 : 0).toLatin1();
    long long value = 0;
    const auto [end, error] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value);
    // Digits too many for a long long come back as an error here, so they count as no number.
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

}

namespace {

constexpr char prefix[] = "== ";

}

bool isPhaseLine(QByteArrayView bytes)
{
    return bytes.startsWith(prefix) && phaseOf(QString::fromUtf8(bytes));
}

std::optional<int> phaseOf(const QString& line)
{
    if (!line.startsWith(QLatin1String(prefix)))
        return std::nullopt;
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    // sizeof counts the closing NUL, so this is 3: in "== 3/8 shaders" the slash is at 4, leaving
    // "3".
    const qsizetype from = qsizetype(sizeof prefix) - 1;
    const auto number = strictInteger(QStringView(line).mid(from, slash - from));
    // Checked before the narrowing to int; steps::build indexes its labels with the phase minus 1.
    if (!number || *number < 1 || *number > phaseCount)
        return std::nullopt;
    return int(*number);
}
