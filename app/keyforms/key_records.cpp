/*
 * Builds the store paths and the scrambled text of both keys, and reads them back. Each stored
 * text carries a tag before scrambling. Reading restores the text and accepts it only if the tag
 * is at the front, so a damaged record or the wrong theory password yields nothing.
 */
#include "keyforms/key_records.h"

#include "platform/file_writing.h"
#include "platform/program_folder.h"
#include "platform/user_store.h"
#include "scramble/app_scramblers.h"

#include <QFile>

namespace keytwine {
namespace {

// The two words of the settings key, held only in scrambled form: word 1 is restored with RXfar1,
// word 2 with Xfar1.
const QString kWord1Stored = QStringLiteral("Z'DvEZ!-");
const QString kWord2Stored = QStringLiteral("DN<rJp`>");

const QString kTheoryTag = QStringLiteral("KEY :");
const QString kKeywordTag = QStringLiteral("PASS:");

} // namespace

QString SettingsKeyPath()
{
    // The two words are restored on every call and are not kept in plain form.
    return QStringLiteral("HKCU\\") + AppRXfar1(kWord1Stored) + QLatin1Char('\\') + AppXfar1(kWord2Stored) +
           QLatin1Char('\\');
}

QString SettingsValuePath()
{
    return SettingsKeyPath() + QLatin1Char('c');
}

QString TheoryRecordValuePath()
{
    return SettingsKeyPath() + QLatin1Char('k');
}

QString TheoryRecordText(const QString& theoryPassword)
{
    return AppXfar1(kTheoryTag + theoryPassword);
}

std::optional<QString> TheoryPasswordOfRecord(const QString& record)
{
    const QString plain = AppRXfar1(record);
    if (!plain.startsWith(kTheoryTag))
        return std::nullopt;
    // Strips the tag: "KEY :abc" gives "abc".
    return plain.mid(kTheoryTag.size());
}

bool WriteTheoryRecord(const QString& theoryPassword, QString* error)
{
    return WriteUserValue(TheoryRecordValuePath(), TheoryRecordText(theoryPassword), error);
}

std::optional<QString> ReadTheoryRecord(bool* readable)
{
    QString record;
    const bool read = ReadUserValue(TheoryRecordValuePath(), record);
    // readable may be null when the caller needs only the password.
    if (readable != nullptr)
        *readable = read;
    if (!read)
        return std::nullopt;
    return TheoryPasswordOfRecord(record);
}

QString KeywordLine(const QString& keyword, const QString& theoryPassword)
{
    // XfarW under the password is applied first, then Xfar1; KeywordOfLine undoes them in reverse
    // order.
    return AppXfar1(AppXfarW(kKeywordTag + keyword, theoryPassword));
}

std::optional<QString> KeywordOfLine(const QString& line, const QString& theoryPassword)
{
    const QString plain = AppRXfarW(AppRXfar1(line), theoryPassword);
    if (!plain.startsWith(kKeywordTag))
        return std::nullopt;
    return plain.mid(kKeywordTag.size());
}

QString KeywordFilePath()
{
    return DataFilePath(QStringLiteral("PASS.DI"));
}

bool WriteKeywordFile(const QString& keyword, const QString& theoryPassword, QString* error)
{
    if (!EnsureDataFolder(error))
        return false;
    // Owner-only: it holds the scrambled keyword.
    return WriteWholeFile(KeywordFilePath(), KeywordLine(keyword, theoryPassword).toUtf8() + "\r\n", error);
}

std::optional<QString> ReadKeywordFile(const QString& theoryPassword)
{
    QFile file(KeywordFilePath());
    // A missing or unopenable file gives nothing.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<QString> keyword;
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // Strips the "\r\n" that WriteKeywordFile appends, and any mix of CR and LF, before
        // restoring.
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        // Every line is tried, and a later match overwrites an earlier one; lines that do not
        // restore are skipped.
        if (auto found = KeywordOfLine(QString::fromUtf8(raw), theoryPassword))
            keyword = found;
    }
    return keyword;
}

} // namespace keytwine
