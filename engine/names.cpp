/*
 * Walks file names under a NameRules value to find the last separator and to scramble (Xfar2) or
 * restore (RXfar2) the name part in place. On those walks it builds the encrypted path of a source
 * and the original path of an encrypted one. WalkName is the loop both directions share. The forms
 * taking a NameScrambleStep leave the caller's step where the name took it; the others use a local
 * step.
 */
#include "names.h"

#include "files/path_limits.h"
#include "format.h"

#include <cstring>

namespace ktf {
namespace {

template <typename Step>
void WalkName(const NameRules& rules, NameScrambleStep& s, char* text, size_t length, Step step)
{
    s.step = 0;
    for (size_t i = 0; i < length; ++i) {
        // A pair is tested only when a second byte lies inside length, so a lead byte in the last
        // place is walked as a single byte.
        if (i + 1 < length && rules.pairsAt(text + i)) {
            ++i; // a double-byte character passes whole
            continue;
        }
        // The signed char cast turns bytes 0x80-0xFF negative, and IsDataRange never counts a
        // negative code, so such bytes come back unchanged and do not advance the step.
        text[i] = static_cast<char>(step(s, static_cast<signed char>(text[i])));
    }
}

} // namespace

// Pairs are skipped as in WalkName, so under Shift_JIS rules the trail byte 0x5C (the backslash
// byte) after lead 0x95 is not taken for a separator.
int LastSeparator(const NameRules& rules, const char* text, size_t length)
{
    int last = -1;
    for (size_t i = 0; i < length; ++i) {
        if (i + 1 < length && rules.pairsAt(text + i)) {
            ++i;
            continue;
        }
        if (rules.isSeparator(text[i]))
            last = static_cast<int>(i);
    }
    return last;
}

void ScrambleName(const NameRules& rules, NameScrambleStep& step, char* text, size_t length)
{
    WalkName(rules, step, text, length, [](NameScrambleStep& s, int c) { return Xfar2(s, c); });
}

void RestoreName(const NameRules& rules, NameScrambleStep& step, char* text, size_t length)
{
    WalkName(rules, step, text, length, [](NameScrambleStep& s, int c) { return RXfar2(s, c); });
}

void ScrambleName(const NameRules& rules, char* text, size_t length)
{
    NameScrambleStep own;
    ScrambleName(rules, own, text, length);
}

void RestoreName(const NameRules& rules, char* text, size_t length)
{
    NameScrambleStep own;
    RestoreName(rules, own, text, length);
}

bool MakeCipherName(const NameRules& rules, const char* sourcePath, char level, bool selfExtracting,
                    size_t maxOutputBytes, CipherName& result)
{
    NameScrambleStep own;
    return MakeCipherName(rules, own, sourcePath, level, selfExtracting, maxOutputBytes, result);
}

bool RestoreCipherName(const NameRules& rules, const char* encryptedPath, RestoredName& result, size_t maxPathBytes)
{
    NameScrambleStep own;
    return RestoreCipherName(rules, own, encryptedPath, result, maxPathBytes);
}

bool MakeCipherName(const NameRules& rules, NameScrambleStep& step, const char* sourcePath, char level,
                    bool selfExtracting, size_t maxOutputBytes, CipherName& result)
{
    // Built aside and stored last, so that a source path held in result itself is read whole first.
    CipherName out;
    const char* extension = LevelExtension(level);
    const size_t length = BoundedLength(sourcePath, kMaxFilePathBytes);
    // For source "d/ab" (4 bytes) at any level this is 4 + 4 = 8, or 12 with ".exe".
    const size_t outputLength = length + kLevelExtensionLength + (selfExtracting ? 4 : 0);
    if (extension == nullptr || maxOutputBytes > kMaxFilePathBytes || length > kMaxFilePathBytes ||
        outputLength > maxOutputBytes) {
        result = out;
        return false;
    }

    const int separator = LastSeparator(rules, sourcePath, length);
    std::memcpy(out.outputPath, sourcePath, length);
    // With no separator the index is -1, so nameStart is 0 and the whole path is scrambled as the
    // name.
    const size_t nameStart = static_cast<size_t>(separator + 1);
    // Only the name part is scrambled; the directory is copied as given.
    ScrambleName(rules, step, out.outputPath + nameStart, length - nameStart);
    std::memcpy(out.outputPath + length, extension, kLevelExtensionLength);
    if (selfExtracting)
        std::memcpy(out.outputPath + length + kLevelExtensionLength, ".exe", 4);
    out.outputPath[outputLength] = '\0';
    // Copies the name part, the extension(s) and the terminator: outputLength - nameStart + 1
    // bytes.
    std::memcpy(out.convertedName, out.outputPath + nameStart, outputLength - nameStart + 1);
    out.lastSeparator = separator;
    result = out;
    return true;
}

bool RestoreCipherName(const NameRules& rules, NameScrambleStep& step, const char* encryptedPath, RestoredName& result,
                       size_t maxPathBytes)
{
    // Built aside and stored last, so that a path held in result itself (a restored path restored again)
    // is read whole first.
    RestoredName out;
    const size_t limit = maxPathBytes < kMaxFilePathBytes ? maxPathBytes : kMaxFilePathBytes;
    const size_t length = BoundedLength(encryptedPath, limit);
    // A length above limit refuses the path without asking for its level.
    const char level = length > limit ? 0 : LevelOfName(encryptedPath, length);
    if (level == 0) {
        result = out;
        return false;
    }
    const int separator = LastSeparator(rules, encryptedPath, length);
    const size_t nameStart = static_cast<size_t>(separator + 1);
    // The extension holds no separator, so the name part always reaches at least to the extension.
    const size_t outputLength = length - kLevelExtensionLength;
    std::memcpy(out.outputPath, encryptedPath, outputLength);
    out.outputPath[outputLength] = '\0';
    // The walk resets the step, so the restore starts from the same step as MakeCipherName's
    // scramble did.
    RestoreName(rules, step, out.outputPath + nameStart, outputLength - nameStart);
    std::memcpy(out.restoredName, out.outputPath + nameStart, outputLength - nameStart + 1);
    out.level = level;
    result = out;
    return true;
}

// Unlike RestoreCipherName, this restores every walked byte, directory included, with no separator
// split, and an empty text returns 0 without touching the step.
int EncryptFileName(const NameRules& rules, NameScrambleStep& step, char* text, char level)
{
    size_t walked = 0;
    while (walked < kMaxPathBytes && text[walked] != '\0')
        ++walked;
    if (walked == 0)
        return 0;
    const char* extension = LevelExtension(level);
    if (extension != nullptr && walked >= kLevelExtensionLength &&
        std::memcmp(text + walked - kLevelExtensionLength, extension, kLevelExtensionLength) == 0)
        return level;
    RestoreName(rules, step, text, walked);
    return 0;
}

} // namespace ktf
