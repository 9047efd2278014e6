// Classification of a selected file and the prediction of the name the engine will give the output.
#pragma once

#include <QString>

namespace keytwine {

enum class FileKind { Plain, Encrypted, SelfExtracting };

// A file is taken as encrypted when its name's last four characters equal the level's extension exactly
// (case-sensitive), and as a self-extracting file of the level when they are followed by ".exe" (in any
// case); every other name is plain.
FileKind ClassifyFile(const QString& fileName, const QString& levelExt);

// The level extension of a self-extracting file's name ("X.KT3.exe" gives ".KT3"); empty for other names.
QString SelfExtractingLevel(const QString& fileName);

// True when text holds only characters that are double-byte in the interface's code page.
bool IsDoubleByteCharacter(QChar c);

// Predicted output name of a plain file: the name scrambled from step 0 (Xfar2), then levelExt, then
// ".exe" when selfExtracting. With japanese set, double-byte characters pass unscrambled.
QString PredictEncryptedName(const QString& fileName, const QString& levelExt, bool selfExtracting, bool japanese);

// Predicted restored name of an encrypted file: the name without its last four characters, restored
// from step 0 (RXfar2).
QString PredictRestoredName(const QString& fileName, bool japanese);

// What the name field shows for a sealed output, whose name is random (chosen when the job runs): text 405
// followed by the sealed extension and ".exe" when selfExtracting.
QString PredictSealedName(bool selfExtracting);

} // namespace keytwine
