// The POSIX per-user store: a text file "user-store" in the data folder, one value per line as
// "<value path>=<value>", with backslash, line feed and carriage return escaped. The file holds both keys
// in scrambled form, so it is written owner-only (0600) by the one whole-file writer.
#include "platform/user_store.h"

#include "platform/file_writing.h"
#include "platform/program_folder.h"

#include <QFile>
#include <QList>
#include <QPair>

namespace keytwine {
namespace {

using Entries = QList<QPair<QString, QString>>;

QString StorePath()
{
    return DataFilePath(QStringLiteral("user-store"));
}

// A backslash is doubled and line breaks become \n and \r, so each value fits on one line. For
// example, a\b followed by a line feed and c is stored as a\\b\nc.
QString Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Undoes Escape. A backslash followed by any other character yields that character, and a lone
// backslash at the end is kept.
QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else
            out += next;
    }
    return out;
}

// A line without '=', or one that begins with it, is skipped. The key is the text before the first
// '=', and the rest is the unescaped value. Returns false only when the file cannot be opened.
bool ReadEntries(Entries& entries)
{
    QFile file(StorePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QString text = QString::fromUtf8(line);
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        entries.append({text.left(equals), Unescape(text.mid(equals + 1))});
    }
    return true;
}

// Writes the whole list again in its order, through the owner-only whole-file writer.
bool WriteEntries(const Entries& entries, QString* error)
{
    if (!EnsureDataFolder(error))
        return false;
    QByteArray content;
    for (const auto& [path, value] : entries)
        content += (path + QLatin1Char('=') + Escape(value)).toUtf8() + '\n';
    return WriteWholeFile(StorePath(), content, error);
}

} // namespace

// Value paths match regardless of case. With duplicates, the first one wins.
bool ReadUserValue(const QString& valuePath, QString& value)
{
    Entries entries;
    if (!ReadEntries(entries))
        return false;
    for (const auto& [path, stored] : entries) {
        if (path.compare(valuePath, Qt::CaseInsensitive) == 0) {
            value = stored;
            return true;
        }
    }
    return false;
}

bool WriteUserValue(const QString& valuePath, const QString& value, QString* error)
{
    Entries entries;
    // A missing or unreadable store counts as empty, so the first write creates the file.
    ReadEntries(entries);
    bool replaced = false;
    // Every entry that matches is replaced, so duplicates all take the new value.
    for (auto& [path, stored] : entries) {
        if (path.compare(valuePath, Qt::CaseInsensitive) == 0) {
            stored = value;
            replaced = true;
        }
    }
    if (!replaced)
        entries.append({valuePath, value});
    return WriteEntries(entries, error);
}

bool DeleteUserValue(const QString& valuePath, QString* error)
{
    Entries entries;
    // With no store there is nothing to delete, which counts as success.
    if (!ReadEntries(entries))
        return true;
    const qsizetype before = entries.size();
    entries.removeIf([&](const auto& entry) { return entry.first.compare(valuePath, Qt::CaseInsensitive) == 0; });
    // The file is rewritten only when an entry was removed.
    return entries.size() == before || WriteEntries(entries, error);
}

QString UserStoreLocation()
{
    return StorePath();
}

} // namespace keytwine
