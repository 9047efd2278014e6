/*
 * Converts between SettingsValues and the plain settings record. BuildSettingsRecord joins the
 * tagged fields into one string, and ReadSettingsRecord scans them back. Reading happens in two
 * passes. The first finds "ERASE:" and the slash that ends its value. The second checks every
 * later position for a five-character tag.
 */
#include "settings/settings_record.h"

#include "levels/level_table.h"

namespace keytwine {
namespace {

// A flag field: a 16-bit number, outside 0..1 read as 0; nothing when the text is not a number.
std::optional<qint16> FlagValue(const QString& text)
{
    bool ok = false;
    const short value = text.trimmed().toShort(&ok);
    if (!ok)
        return std::nullopt;
    // For example, " 1 " gives 1, "2" gives 0, and "x" gives nothing.
    return static_cast<qint16>(value < 0 || value > 1 ? 0 : value);
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString BuildSettingsRecord(const SettingsValues& values)
{
    // LOCK's value is one character with no slash after it. The reader takes exactly one character
    // after "LOCK:", so "EXTR:" still follows directly and is found.
    return QStringLiteral("ERASE:") + QString::number(values.EraseFlag) + QStringLiteral("/AUTH:") + values.AuthCode +
           QStringLiteral("/LEVL:") + values.LevelExt + QStringLiteral("/KEEP:") +
           (values.keepPasswords ? QStringLiteral("o") : QStringLiteral("x")) + QStringLiteral("/LOCK:") +
           (values.LockFlag != 0 ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("EXTR:") +
           (values.selfExtracting ? QStringLiteral("o") : QStringLiteral("x")) + QStringLiteral("/RECV:") +
           (values.receiver == ReceiverSystem::Linux ? QStringLiteral("l") : QStringLiteral("w")) + QStringLiteral("/");
}

SettingsRecordFields ReadSettingsRecord(const QString& plain)
{
    SettingsRecordFields fields;
    const qsizetype length = plain.size();
    if (length < 14)
        return fields;

    // Positions count from 1 as the record's layout is described; mid() takes 0-based offsets.
    auto at = [&plain](qsizetype position, qsizetype count) { return plain.mid(position - 1, count); };

    // v starts at length. If "ERASE:" is absent, or its value has no closing slash (v ends at
    // length + 1), the check below fails and no other field is read.
    qsizetype v = length;
    for (qsizetype i = 1; i <= length; ++i) {
        if (at(i, 6) != QStringLiteral("ERASE:"))
            continue;
        for (v = i + 6; v <= length; ++v) {
            if (at(v, 1) == QStringLiteral("/"))
                break;
        }
        // For example, with "ERASE:1/..." the tag is at i = 1 and the slash at v = 8, so the value
        // is at(7, 1) = "1".
        if (v <= length)
            fields.EraseFlag = FlagValue(at(i + 6, v - i - 6));
        break;
    }

    // At least six characters must follow the slash before the second pass runs.
    if (!(v < length && length - v > 5))
        return fields;
    // i stops at length - 5, so any tag found has at least one character after it.
    for (qsizetype i = v; i <= length - 5; ++i) {
        const QString tag = at(i, 5);
        if (tag == QStringLiteral("LOCK:")) {
            if (const auto lock = FlagValue(at(i + 5, 1)))
                fields.LockFlag = lock;
        } else if (tag == QStringLiteral("AUTH:")) {
            // The code must be one or more digits closed by a slash. A non-digit, a missing slash,
            // or "AUTH:/" leaves it unset. For example, "AUTH:1234/" gives "1234".
            for (qsizetype j = i + 5; j <= length; ++j) {
                const QChar c = plain[j - 1];
                if (c == QLatin1Char('/')) {
                    if (j > i + 5)
                        fields.AuthCode = at(i + 5, j - i - 5);
                    break;
                }
                if (!IsDigit(c))
                    break;
            }
        } else if (tag == QStringLiteral("LEVL:")) {
            fields.levelSeen = true;
            // Four characters are taken as the extension. levelSeen is set even when LevelIndexOf
            // returns -1 and no level is kept.
            const QString level = at(i + 5, 4);
            if (const int n = LevelIndexOf(level); n >= 0) {
                fields.LevelExt = level;
                fields.levelOption = n;
            }
        } else if (tag == QStringLiteral("KEEP:")) {
            // Any character other than "o", or no character at all, reads as false.
            fields.keepPasswords = at(i + 5, 1) == QStringLiteral("o");
        } else if (tag == QStringLiteral("EXTR:")) {
            fields.selfExtracting = at(i + 5, 1) == QStringLiteral("o");
        } else if (tag == QStringLiteral("RECV:")) {
            // Any other value leaves the receiver as it is.
            const QString receiver = at(i + 5, 1);
            if (receiver == QStringLiteral("w"))
                fields.receiver = ReceiverSystem::Windows;
            else if (receiver == QStringLiteral("l"))
                fields.receiver = ReceiverSystem::Linux;
        }
    }
    return fields;
}

} // namespace keytwine
