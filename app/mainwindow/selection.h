// Classification of a selected file and the prediction of the name the engine will give the output.
#pragma once

#include <QString>

namespace keytwine {

enum class FileKind { Plain, Encrypted };

// A file is taken as encrypted when its name's last four characters equal the level's extension exactly
// (case-sensitive); every other name, a self-extracting ".exe" included, is plain.
FileKind ClassifyFile(const QString& fileName, const QString& levelExt);

// True when text holds only characters that are double-byte in the interface's code page.
bool IsDoubleByteCharacter(QChar c);

// Predicted output name of a plain file: the name scrambled from step 0 (Xfar2), then levelExt, then
// ".exe" when selfExtracting. With japanese set, double-byte characters pass unscrambled.
QString PredictEncryptedName(const QString& fileName, const QString& levelExt, bool selfExtracting, bool japanese);

// Predicted restored name of an encrypted file: the name without its last four characters, restored
// from step 0 (RXfar2).
QString PredictRestoredName(const QString& fileName, bool japanese);

} // namespace keytwine
