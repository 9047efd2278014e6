// Fuzzes the name walks, the name builder and the name restore, EncryptFileName and the text scramblers
// with arbitrary bytes under every platform's name rules, checking that each inverse undoes its forward
// operation wherever the system promises it.
//
// Input: one byte choosing the rules, the level and the self-extracting option, then the text.
#include "cipher_params.h"
#include "files/path_limits.h"
#include "format.h"
#include "names.h"
#include "scramble.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

const ktf::NameRules& RulesOf(uint8_t choice)
{
    switch (choice % 3) {
    case 0:
        return ktf::PosixNameRules();
    case 1:
        return ktf::SingleByteWindowsNameRules();
    default:
        return ktf::ShiftJisWindowsNameRules();
    }
}

// A name the rules can round-trip: no lead byte that is followed by a byte other than a trail byte. Names
// from a Shift_JIS system always are; a lone lead byte before a digit could pair with the letter the digit
// is scrambled into.
bool WellFormed(const ktf::NameRules& rules, const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (rules.pairsAt(text.data() + i)) {
            ++i;
            continue;
        }
        const char pair[2] = {text[i], 'A'};
        if (rules.pairsAt(pair))
            return false; // a lead byte whose follower is no trail byte
    }
    return true;
}

void NameWalks(const ktf::NameRules& rules, const std::string& text)
{
    std::string walked = text;
    ktf::NameScrambleStep step;
    ktf::ScrambleName(rules, step, walked.data(), walked.size());
    Check(step.step >= 0 && step.step < 12);
    // Only letters and digits change, each into a letter or digit.
    for (size_t i = 0; i < text.size(); ++i) {
        if (ktf::IsDataRange(static_cast<signed char>(text[i])) == 0)
            Check(walked[i] == text[i]);
        else
            Check(ktf::IsDataRange(static_cast<signed char>(walked[i])) != 0);
    }
    ktf::RestoreName(rules, step, walked.data(), walked.size());
    if (WellFormed(rules, text))
        Check(walked == text);
}

void BuilderAndRestore(const ktf::NameRules& rules, const std::string& text, char level, bool selfExtracting)
{
    const std::string path = text.substr(0, std::min(text.find('\0'), size_t{ktf::kMaxPathBytes + 2}));
    // Large outputs on the heap, as the engine keeps them in static storage.
    auto built = std::make_unique<ktf::CipherName>();
    ktf::NameScrambleStep step;
    const size_t limit = selfExtracting ? ktf::kMaxExtractPathBytes : ktf::kMaxPathBytes;
    const size_t extra = ktf::kLevelExtensionLength + (selfExtracting ? 4 : 0);
    const bool made = ktf::MakeCipherName(rules, step, path.c_str(), level, selfExtracting, limit, *built);
    Check(made == (path.size() + extra <= limit));
    if (!made) {
        Check(built->outputPath[0] == '\0');
        return;
    }
    const std::string output = built->outputPath;
    Check(output.size() == path.size() + extra);
    const size_t folder = static_cast<size_t>(built->lastSeparator + 1);
    Check(output.compare(0, folder, path, 0, folder) == 0);
    Check(std::string(built->convertedName) == output.substr(folder));
    if (!WellFormed(rules, path))
        return;
    Check(ktf::LastSeparator(rules, output.c_str(), output.size()) == built->lastSeparator);

    // The plain output restores to the source's path (a self-extracting output's name less ".exe" too).
    const std::string plain = output.substr(0, path.size() + ktf::kLevelExtensionLength);
    auto restored = std::make_unique<ktf::RestoredName>();
    Check(ktf::RestoreCipherName(rules, step, plain.c_str(), *restored));
    Check(restored->level == level);
    Check(std::string(restored->outputPath) == path);
    Check(std::string(restored->restoredName) == path.substr(folder));
}

// EncryptFileName over a buffer holding exactly the text's bytes, with no terminator when the text fills
// the 259 bytes it may look at: reading further is caught by the address sanitizer.
void InPlaceRestore(const ktf::NameRules& rules, const std::string& text, char level)
{
    const size_t length = std::min(text.size(), size_t{ktf::kMaxPathBytes});
    const bool terminated = length < ktf::kMaxPathBytes;
    std::string scrambled = text.substr(0, length);
    ktf::ScrambleName(rules, scrambled.data(), std::strlen(scrambled.c_str()));
    auto buffer = std::make_unique<char[]>(length + (terminated ? 1 : 0));
    std::memcpy(buffer.get(), scrambled.data(), length);
    if (terminated)
        buffer[length] = '\0';
    ktf::NameScrambleStep step;
    const int result = ktf::EncryptFileName(rules, step, buffer.get(), level);
    const std::string after(buffer.get(), length);
    if (result != 0) {
        Check(result == level && after == scrambled);
        return;
    }
    const std::string visible = text.substr(0, std::strlen(scrambled.c_str()));
    if (WellFormed(rules, visible))
        Check(after.compare(0, visible.size(), visible) == 0);
}

void TextScramblers(const std::string& text)
{
    // Keyed shift with a key taken from the text itself, in the engine's (signed) and the application's
    // (0..255) reading of key bytes.
    const std::string key = text.substr(0, std::min<size_t>(text.size(), 16));
    std::string shifted = text;
    auto* codes = reinterpret_cast<signed char*>(shifted.data());
    const auto signedKey = [&key](size_t j) { return static_cast<int>(static_cast<signed char>(key[j])); };
    const auto unsignedKey = [&key](size_t j) { return static_cast<int>(static_cast<unsigned char>(key[j])); };
    ktf::KeyedShift(codes, shifted.size(), key.size(), signedKey, -1);
    ktf::KeyedShift(codes, shifted.size(), key.size(), signedKey, +1);
    Check(shifted == text);
    ktf::KeyedShift(codes, shifted.size(), key.size(), unsignedKey, -1);
    ktf::KeyedShift(codes, shifted.size(), key.size(), unsignedKey, +1);
    Check(shifted == text);

    // The additive scramble restores every printable text; others only have to pass without fault.
    std::string added = text;
    auto* bytes = reinterpret_cast<signed char*>(added.data());
    ktf::AddScramble(bytes, added.size());
    ktf::AddUnscramble(bytes, added.size());
    bool printable = true;
    for (const char c : text)
        printable = printable && c >= 32 && c <= 126;
    if (printable)
        Check(added == text);

    // DataPosCnv with any shift: a ring character stays on the ring and comes back with the opposite shift.
    if (text.size() >= 5) {
        int shift = 0;
        std::memcpy(&shift, text.data() + 1, sizeof shift);
        const int c = static_cast<unsigned char>(text[0]);
        const int moved = ktf::DataPosCnv(c, shift);
        if (ktf::IsDataRange(c) == 0)
            Check(moved == c);
        else if (shift != INT_MIN)
            Check(ktf::IsDataRange(moved) != 0 && ktf::DataPosCnv(moved, -shift) == c);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 2048)
        return 0;
    const uint8_t choice = data[0];
    const ktf::NameRules& rules = RulesOf(choice);
    const char level = "F23"[(choice / 3) % 3];
    const bool selfExtracting = (choice & 0x80) != 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    NameWalks(rules, text);
    BuilderAndRestore(rules, text, level, selfExtracting);
    InPlaceRestore(rules, text, level);
    TextScramblers(text);
    return 0;
}
