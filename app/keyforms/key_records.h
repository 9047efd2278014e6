// Where the two keys are kept between runs: the theory password record "k" in the per-user store, and
// the keyword file "PASS.DI" in the data folder, both scrambled.
#pragma once

#include <QString>

#include <optional>

namespace keytwine {

// Full value paths of the settings record "c" and the theory password record "k", and the key path
// they share ("HKCU\Software\Keytwine\").
QString SettingsKeyPath();
QString SettingsValuePath();
QString TheoryRecordValuePath();

// The stored form of the theory password record: Xfar1("KEY :" + password).
QString TheoryRecordText(const QString& theoryPassword);
// The password in a stored record, or nothing when the record does not begin with "KEY :".
std::optional<QString> TheoryPasswordOfRecord(const QString& record);

// Writes the record "k"; false with the store and the cause in error.
bool WriteTheoryRecord(const QString& theoryPassword, QString* error);
// Reads the record "k": the password, or nothing when the record cannot be read (readable false) or does
// not begin with "KEY :" (readable true).
std::optional<QString> ReadTheoryRecord(bool* readable);

// The line of "PASS.DI": Xfar1(XfarW("PASS:" + keyword, theoryPassword)).
QString KeywordLine(const QString& keyword, const QString& theoryPassword);
// The keyword in a line, or nothing when the line does not restore to "PASS:...".
std::optional<QString> KeywordOfLine(const QString& line, const QString& theoryPassword);

QString KeywordFilePath();
// Rewrites "PASS.DI" with one line; an unwritable file leaves the old one in place and fails with the
// file and the cause in error.
bool WriteKeywordFile(const QString& keyword, const QString& theoryPassword, QString* error);
// The keyword of the last matching line of "PASS.DI"; nothing when the file is missing or no line matches.
std::optional<QString> ReadKeywordFile(const QString& theoryPassword);

} // namespace keytwine
