#include "name_choice.h"

#include "format.h"
#include "shown_name.h"

#include <cstring>

namespace ktf::unseal {

void EndingMatcher::Feed(uint8_t byte, size_t position)
{
    const auto is = [byte](char a, char b = 0) { return byte == static_cast<uint8_t>(a) || (b && byte == b); };
    bool advance = false;
    switch (next_) {
    case Next::Point:
        if (is('.')) {
            pointAt_ = position;
            advance = true;
        }
        break;
    case Next::K:
        advance = is('K');
        break;
    case Next::T:
        advance = is('T');
        break;
    case Next::LevelCode:
        advance = IsLevelCode(byte);
        break;
    case Next::ExePoint:
        advance = is('.');
        break;
    case Next::E:
    case Next::LastE:
        advance = is('E', 'e');
        break;
    case Next::X:
        advance = is('X', 'x');
        break;
    case Next::Zero:
        advance = byte == 0;
        break;
    case Next::Nothing:
        return; // final: nothing follows the zero byte
    }
    // A byte that breaks the ending sends the matcher back to the start without being tested as a point.
    next_ = advance ? static_cast<Next>(static_cast<int>(next_) + 1) : Next::Point;
}

long MatchedNameLength(const NameBlockText& block)
{
    EndingMatcher matcher;
    for (size_t i = 0; i < block.length; ++i)
        matcher.Feed(static_cast<uint8_t>(block.bytes[i]), i);
    if (block.terminated)
        matcher.Feed(0, block.length);
    return matcher.Matched() ? static_cast<long>(matcher.EndingStart()) : -1;
}

bool IsSafeFileName(const NameRules& rules, const char* name, size_t length)
{
    if (length == 0 || (length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    for (size_t i = 0; i < length; ++i) {
        // Pairs are skipped as the path split skips them: their trail byte is no separator there either.
        if (i + 1 < length && rules.pairsAt(name + i)) {
            ++i;
            continue;
        }
        // A control byte would reach the terminal of whoever lists the folder.
        if (name[i] == '/' || rules.isSeparator(name[i]) || IsControlByte(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

namespace {

bool TryName(const NameRules& rules, const char* scrambled, size_t length, NameSource source, ChosenName& out)
{
    if (length >= sizeof out.name)
        return false;
    std::memcpy(out.name, scrambled, length);
    out.name[length] = '\0';
    RestoreName(rules, out.name, length);
    if (!IsSafeFileName(rules, out.name, length)) {
        out = ChosenName{};
        return false;
    }
    out.source = source;
    out.length = length;
    return true;
}

} // namespace

ChosenName ChooseRestoredName(const NameRules& rules, const NameBlockText& block, const char* ownName,
                              size_t ownNameLength)
{
    ChosenName chosen;
    const long matched = MatchedNameLength(block);
    if (matched >= 0 && TryName(rules, block.bytes, static_cast<size_t>(matched), NameSource::Block, chosen))
        return chosen;
    // The own name less its level extension and ".exe"; a shorter own name has no such part.
    constexpr size_t kCut = 8;
    if (ownNameLength > kCut && TryName(rules, ownName, ownNameLength - kCut, NameSource::Fallback, chosen))
        return chosen;
    constexpr size_t kSuffixLength = sizeof kSafeFallbackSuffix - 1;
    if (ownNameLength + kSuffixLength >= sizeof chosen.name || !IsSafeFileName(rules, ownName, ownNameLength))
        return ChosenName{};
    std::memcpy(chosen.name, ownName, ownNameLength);
    std::memcpy(chosen.name + ownNameLength, kSafeFallbackSuffix, kSuffixLength + 1);
    chosen.source = NameSource::SafeFallback;
    chosen.length = ownNameLength + kSuffixLength;
    return chosen;
}

} // namespace ktf::unseal
