// Scrambled file names: the name builder of the encryption driver, the name restore of the decryption
// driver and the self-extracting decryptor, and the in-place restore of a scrambled name.
//
// How a path is split and which bytes pair into one double-byte character depend on the platform; the
// walks take those rules as a value so that tests can run either platform's rules anywhere.
#pragma once

#include "cipher_params.h"
#include "files/path_limits.h"
#include "scramble.h"

#include <cstddef>

namespace ktf {

struct NameRules {
    // True if p[0], p[1] form one double-byte character (p[1] may be the terminator).
    bool (*pairsAt)(const char* p);
    // True for a directory separator byte.
    bool (*isSeparator)(char c);
    // The system stores a name ending in a dot or a space without them (Windows): such a name would not
    // be the one asked for.
    bool dropsTrailingDotsAndSpaces;
};

// The running platform's rules (POSIX: "/" and UTF-8, which pairs nothing; Windows: "\" and ":", and
// Shift_JIS pairs where the ANSI code page is Shift_JIS).
const NameRules& PlatformNameRules();
// Rules of a POSIX system: "/" separates and nothing pairs.
const NameRules& PosixNameRules();
// Rules of a Windows system whose ANSI code page has one byte per character: "\" and ":" separate.
const NameRules& SingleByteWindowsNameRules();
// Rules of a Windows system whose ANSI code page is Shift_JIS: "\" and ":" separate, IsKanji pairs.
const NameRules& ShiftJisWindowsNameRules();

// True when the byte pair is a Shift_JIS lead byte followed by a trail byte.
bool IsKanji(const char* pair);

// Index of the last separator of text[0..length), skipping the second byte of every pair; -1 if none.
int LastSeparator(const NameRules& rules, const char* text, size_t length);

// Scrambles (Xfar2) or restores (RXfar2) text[0..length) in place; pairs pass unchanged. The walk sets
// step to 0 first and leaves it where the name took it: the engine passes its one step, shared with the
// exported Xfar2 and RXfar2. The forms without a step walk with a step of their own.
void ScrambleName(const NameRules& rules, NameScrambleStep& step, char* text, size_t length);
void RestoreName(const NameRules& rules, NameScrambleStep& step, char* text, size_t length);
void ScrambleName(const NameRules& rules, char* text, size_t length);
void RestoreName(const NameRules& rules, char* text, size_t length);

// The output of the name builder. Room for the file layer's longest paths: the exported jobs take
// paths of at most kMaxPathBytes, programs that run the jobs themselves longer ones.
struct CipherName {
    char outputPath[kMaxFilePathBytes + 1] = {};
    char convertedName[kMaxFilePathBytes + 1] = {}; // the output path without its directory
    int lastSeparator = -1;
};

// Builds the encrypted output path of a source path: directory + scrambled name part + level extension
// (+ ".exe" when selfExtracting), walking the name with step. Returns false, leaving out empty and step
// alone, if the result would exceed maxOutputBytes (at most kMaxFilePathBytes) or the level is not a
// level code.
bool MakeCipherName(const NameRules& rules, NameScrambleStep& step, const char* sourcePath, char level,
                    bool selfExtracting, size_t maxOutputBytes, CipherName& out);
bool MakeCipherName(const NameRules& rules, const char* sourcePath, char level, bool selfExtracting,
                    size_t maxOutputBytes, CipherName& out);

// The output of the name restore of a plain encrypted file's path.
struct RestoredName {
    char outputPath[kMaxFilePathBytes + 1] = {};
    char restoredName[kMaxFilePathBytes + 1] = {};
    char level = 0;
};

// Restores the original path of an encrypted file's path, which must end in a level extension, walking
// the name with step. Returns false, leaving step alone, if it does not or the path exceeds maxPathBytes
// (at most kMaxFilePathBytes).
bool RestoreCipherName(const NameRules& rules, NameScrambleStep& step, const char* encryptedPath, RestoredName& out,
                       size_t maxPathBytes = kMaxPathBytes);
bool RestoreCipherName(const NameRules& rules, const char* encryptedPath, RestoredName& out,
                       size_t maxPathBytes = kMaxPathBytes);

// Restores a scrambled name in place, walking it with step. Never looks past the first kMaxPathBytes
// bytes of text: a text without a terminator among them is taken as those bytes. Returns the level code,
// leaving the text (and step) unchanged, when it ends with the extension of the given level; otherwise 0.
int EncryptFileName(const NameRules& rules, NameScrambleStep& step, char* text, char level);

} // namespace ktf
