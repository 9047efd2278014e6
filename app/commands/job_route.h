// Which of the engine's jobs a command runs on a file: the scrambled levels' jobs, the sealed level's, or,
// for a self-extracting file of the scrambled levels, the decryptor's own pass run in the application.
#pragma once

#include <QString>

namespace keytwine {

enum class JobRoute {
    Scrambled,      // GoCipher and RtnCipher: levels 1 to 3
    Sealed,         // SealCipher and UnsealCipher: a ".KT4" file, plain or self-extracting
    SelfExtracting, // a self-extracting file of levels 1 to 3, decoded without running it
};

// Encryption follows the chosen level.
JobRoute EncryptRoute(const QString& levelExt);

// Decoding follows the file: sealed content (a sealed header at its start, or a trailer locating one after a
// receiver program) whatever its name, then a self-extracting name (a level's extension followed by ".exe")
// or the sealed extension; any other file goes to RtnCipher, which refuses names that are not an encrypted
// file's.
JobRoute DecodeRoute(const QString& fileName, bool sealedContent);

// True when the file at path holds a sealed file, plain or self-extracting (read without keys).
bool HoldsSealedFile(const QString& path);

} // namespace keytwine
