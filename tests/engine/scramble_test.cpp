// The alphanumeric ring, the name scramble step, the keyed shift and the additive text scramble.
#include "scramble.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

const std::string kRing = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

TEST(DataPosCnv, MovesAlongTheRingAndLeavesOtherCharacters)
{
    struct Case {
        int c, n, expected;
    };
    // clang-format off
    const Case cases[] = {
        {'9', 1, 'A'}, {'A', -1, '9'}, {'z', 1, '0'}, {'Z', 1, 'a'}, {'a', -1, 'Z'}, {'0', -1, 'z'},
        {'A', 0, 'A'}, {'A', 62, 'A'}, {'A', -62, 'A'}, {'A', -124, 'A'}, {'A', 124, 'A'},
        {'A', 63, 'B'}, {'A', -63, '9'}, {'A', 61, '9'}, {'k', 620, 'k'}, {'k', 621, 'l'},
        {'.', 5, '.'}, {'.', -124, '.'}, {'@', 1, '@'}, {'[', -1, '['}, {'`', 1, '`'}, {'{', 1, '{'},
        {'/', 1, '/'}, {':', -1, ':'}, {-63, 1, -63}, {0, 1, 0},
        {'A', INT_MAX, kRing[static_cast<size_t>(INT_MAX % 62)]},
        {'A', INT_MIN, kRing[static_cast<size_t>((62 - (-(static_cast<long long>(INT_MIN)) % 62)) % 62)]},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ktf::DataPosCnv(c.c, c.n), c.expected) << static_cast<char>(c.c) << " by " << c.n;
}

TEST(DataPosCnv, ForwardAndBackwardShiftsUndoEachOther)
{
    for (char c : kRing)
        for (int n = -200; n <= 200; ++n)
            ASSERT_EQ(ktf::DataPosCnv(ktf::DataPosCnv(c, n), -n), c) << c << " by " << n;
}

TEST(NameScramble, OnlyAlphanumericCharactersConsumeAStep)
{
    ktf::NameScrambleStep step;
    EXPECT_EQ(ktf::Xfar2(step, 'a'), ktf::DataPosCnv('a', ktf::kNameShifts[0]));
    EXPECT_EQ(step.step, 1);
    for (int c : {int{'.'}, int{' '}, int{'-'}, int{'/'}, int{'\\'}, -29, -1})
        EXPECT_EQ(ktf::Xfar2(step, c), c);
    EXPECT_EQ(step.step, 1);
    EXPECT_EQ(ktf::Xfar2(step, 'b'), ktf::DataPosCnv('b', ktf::kNameShifts[1]));
    EXPECT_EQ(step.step, 2);
}

TEST(NameScramble, RestoreFromStepZeroUndoesScrambleOverManyTurns)
{
    // Longer than two turns of the twelve shifts, and every ring character at every step.
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += kRing + ".-_ ";
    std::string scrambled = text;
    ktf::NameScrambleStep forward, back;
    for (auto& c : scrambled)
        c = static_cast<char>(ktf::Xfar2(forward, c));
    EXPECT_NE(scrambled, text);
    for (auto& c : scrambled)
        c = static_cast<char>(ktf::RXfar2(back, c));
    EXPECT_EQ(scrambled, text);
    EXPECT_EQ(forward.step, back.step);
}

// The key code of the engine: password bytes read as signed values.
struct SignedKey {
    std::string bytes;
    int operator()(size_t j) const { return static_cast<signed char>(bytes[j]); }
};

std::string KeyedShift(std::string text, const std::string& key, int direction)
{
    ktf::KeyedShift(text.data(), text.size(), key.size(), SignedKey{key}, direction);
    return text;
}

TEST(KeyedShift, SkipsOtherCharactersWithoutUsingAKeyPosition)
{
    // Key codes 1..5: AB-CD uses the first four, each moving its letter back to 9; the hyphen takes none.
    const std::string key = "\x01\x02\x03\x04\x05";
    EXPECT_EQ(KeyedShift("AB-CD", key, -1), "99-99");
    EXPECT_EQ(KeyedShift("99-99", key, +1), "AB-CD");
    // A key byte of 0x80 and above is negative: XfarW then moves the character forward.
    EXPECT_EQ(KeyedShift("A", "\xFF", -1), "B");
    EXPECT_EQ(KeyedShift("A", "\x80", -1), kRing.substr(128 % 62, 1));
}

TEST(KeyedShift, WrapsTheKeyAndRoundTrips)
{
    const std::string text = "Meeting at 10:30, room B-12 / " + kRing;
    for (const std::string& key :
         {std::string("k"), std::string("Sx"), std::string("\xE3\x81\x82\x7F!"), std::string(255, '\x9C')}) {
        const std::string shifted = KeyedShift(text, key, -1);
        EXPECT_EQ(shifted.size(), text.size());
        EXPECT_EQ(KeyedShift(shifted, key, +1), text) << key;
    }
    // Key position 3 of a 2-byte key is position 1 again.
    EXPECT_EQ(KeyedShift("AAA", "\x01\x02", -1), "989");
    EXPECT_EQ(KeyedShift("AAA", "", -1), "AAA");
}

TEST(AddScramble, RestoresEveryPrintableTextOfAnyLengthAndStaysPrintable)
{
    for (size_t length = 1; length <= 40; ++length) {
        for (int first = 32; first <= 126; ++first) {
            std::string text;
            for (size_t i = 0; i < length; ++i)
                text += static_cast<char>(32 + (first - 32 + static_cast<int>(i) * 7) % 95);
            std::string scrambled = text;
            ktf::AddScramble(scrambled.data(), scrambled.size());
            for (char c : scrambled)
                ASSERT_TRUE(c >= 32 && c <= 126) << text;
            ktf::AddUnscramble(scrambled.data(), scrambled.size());
            ASSERT_EQ(scrambled, text);
        }
    }
}

} // namespace
