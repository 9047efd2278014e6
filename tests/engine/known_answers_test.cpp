// Known answers of the ways, the selector, the payload transform and the scramblers. The values were
// computed once, when the fixed cipher values were chosen, by make_known_answers.py in this folder: a
// straight-line model that shares no code with the engine. Stored files depend on every one of them, so
// a failure here means a constant or an algorithm changed, never that the table needs refreshing.
#include "format.h"
#include "names.h"
#include "scramble.h"
#include "ways.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each row holds one input byte x with its front and back bytes and the expected output of each of
// the three ways; way C takes no back byte.
struct WayAnswer {
    uint8_t front, back, x, wayC, wayA, wayB;
};

// clang-format off
// Front bytes walk every band of way C, both of its edges 39/40 and 116/117, and the negative values;
// back bytes reach every selector of ways A and B.
const WayAnswer kWayAnswers[] = {
    {0x00, 0x00, 0x3B, 0x76, 0xEA, 0x67},
    {0x27, 0x01, 0x76, 0xCB, 0xB9, 0xDC},
    {0x28, 0x02, 0xB1, 0xEE, 0x50, 0xA5},
    {0x34, 0x03, 0xEC, 0x53, 0x03, 0xC9},
    {0x3C, 0x10, 0x27, 0x4E, 0x6F, 0xCE},
    {0x48, 0x11, 0x62, 0x04, 0xCB, 0x84},
    {0x54, 0x81, 0x9D, 0x33, 0x28, 0x0F},
    {0x64, 0xA5, 0xD8, 0x08, 0xC8, 0x77},
    {0x6C, 0x5A, 0x13, 0x24, 0x7A, 0xC6},
    {0x74, 0xFF, 0x4E, 0x61, 0x05, 0x35},
    {0x75, 0x24, 0x89, 0x3A, 0x21, 0xB7},
    {0x7F, 0x42, 0xC4, 0x7D, 0x65, 0x09},
    {0x80, 0x18, 0xFF, 0x7F, 0x7F, 0x7F},
    {0xFF, 0xC3, 0x3A, 0x8B, 0x1D, 0x38},
};

// Each row pairs a key text with its expected selectors at positions 1 to n, written as one digit
// each, so the digit string is as long as the key text.
struct SelectorAnswer {
    const char* theory;
    const char* values;  // selector at k = 1..n
};

const SelectorAnswer kSelectorAnswers[] = {
    {"\x41", "1"},
    {"\x61\x62", "33"},
    {"\x54\x68\x33\x6F\x72\x79\xB1\x50\x61\x73\x73\x2D\x31\x36\x62\x79", "1230123012301230"},
    {"\xFF\x80\x01\x7F\x35\x36\x37", "0322301"},
};

// The payload is the expected result of encrypting the 37 source bytes 0, 7, ..., 252 with this
// theory, keyword and level. The rows with an empty keyword cover the case where no key bytes are
// mixed in.
struct PayloadAnswer {
    const char* theory;
    const char* keyword;
    char level;
    const char* payload;  // of the source bytes 0, 7, 14, ..., 252
};

const PayloadAnswer kPayloadAnswers[] = {
    {"\x54\x68\x33\x6F\x72\x79\xB1\x50\x61\x73\x73\x2D\x31\x36\x62\x79", "\x54\x68\x65\x20\x6B\x65\x79\x77\x6F\x72\x64\x2C\x20\x32\x32\x20\x62\x79\x74\x65\x73\x21", 'F', "\x41\xDF\xFE\x01\xAE\x37\xF6\x45\x88\x99\x82\xA8\xE0\x7D\x76\x36\xE0\x10\xF8\xDE\xD6\x0D\x6C\x71\x22\xE7\x09\xA5\xC5\x24\x32\xF4\x45\x8D\x0B\xF3\xE7"},
    {"\x54\x68\x33\x6F\x72\x79\xB1\x50\x61\x73\x73\x2D\x31\x36\x62\x79", "\x54\x68\x65\x20\x6B\x65\x79\x77\x6F\x72\x64\x2C\x20\x32\x32\x20\x62\x79\x74\x65\x73\x21", '2', "\x7F\xDF\x02\xD7\x6E\x37\x03\x01\x53\x99\xAE\xEF\xBD\x7D\x61\x18\xF1\x10\x16\x38\x6D\x0D\xB7\x71\x00\xE7\x07\xAC\xD6\x24\x49\x5E\x7E\x8D\xCD\x89\x47"},
    {"\x54\x68\x33\x6F\x72\x79\xB1\x50\x61\x73\x73\x2D\x31\x36\x62\x79", "\x54\x68\x65\x20\x6B\x65\x79\x77\x6F\x72\x64\x2C\x20\x32\x32\x20\x62\x79\x74\x65\x73\x21", '3', "\x5B\xAE\x9C\xA4\x9B\xC3\xEC\x25\xD4\x9B\x1E\xAF\x7E\x9D\x7B\xB1\x33\x1F\x33\x95\x2C\x2D\x04\xD8\x41\xF1\x25\xE9\x56\x44\x01\xFF\xFE\x8A\xC9\x2C\x88"},
    {"\x6B", "", 'F', "\x6B\xE8\x6C\xE1\x65\xFA\x7E\xF3\x77\xF4\x48\xCD\x41\xC6\x5A\xDF\x53\xD0\x54\xA9\x2D\xA2\x26\xBB\x3F\xBC\x30\xB5\x09\x8E\x02\x87\x1B\x98\x1C\x91\x15"},
    {"\x6B", "", '2', "\x57\x1D\x1B\xDD\xDB\x05\x03\xC5\xC3\x89\x1E\x58\xDE\x90\x06\x40\xC6\x8C\x8A\x7D\x7B\xB5\xB3\x65\x63\x29\xAF\xE9\x7E\x30\xB6\xF0\x66\x2C\x2A\xEC\xEA"},
    {"\x6B", "", '3', "\x02\x0A\x0E\x86\x82\x1E\x1A\x96\x92\x9A\x0F\x97\x13\x1F\x8B\x87\x03\x0B\x0F\xB6\xB2\x3E\x3A\xA6\xA2\xAA\x2E\xA6\x33\x3F\xBB\xB7\x23\x2B\x2F\xA7\xA3"},
    {"\xE3\x81\x82\x7A\x7A", "\x80\xFF\x21\x4F", 'F', "\xE2\x8D\xDC\xE6\x20\xA7\x97\x7E\x04\x82\x2D\x85\x2B\xE6\xFF\xAF\x60\x6E\xE3\x76\xFB\xA4\xF5\x52\x94\xBE\xAE\x67\xF8\x76\x04\xAC\x42\x5A\x73\x96\x79"},
    {"\xE3\x81\x82\x7A\x7A", "\x80\xFF\x21\x4F", '2', "\xE1\x8D\x63\xE6\x5D\x65\x97\x4D\x04\x14\x97\x85\x18\xE6\xE2\x67\x60\x4C\xE3\x4A\x2F\xA4\xF5\x52\x07\xAB\xAE\xDC\xF8\x4A\x9A\xAC\x8A\x5A\x7A\xAA\x79"},
    {"\xE3\x81\x82\x7A\x7A", "\x80\xFF\x21\x4F", '3', "\xDA\x7F\xA9\x94\x3B\x5F\x4F\x40\x63\x60\xFF\x39\xBF\xBD\x64\x86\xC6\x62\xAD\xCF\x1F\x2A\x7D\x12\xF4\x72\xDA\x16\xCD\x29\x91\xF4\xE7\x73\x2B\x22\x3B"},
};

// The text and its expected scrambled form are always the same length, since each scramble works
// in place.
struct TextAnswer {
    const char* text;
    const char* scrambled;
};

// Name scramble from step 0.
const TextAnswer kNameAnswers[] = {
    {"Report2004.txt", "Wv0HuGh7JH.USy"},
    {"a.b", "f.s"},
    {"ZZZZzzzz99999999", "eqk22Me6SMkeEQKc"},
    {"x.KTF", "2.bei"},
};

// Additive text scramble.
const TextAnswer kTextAnswers[] = {
    {"Hello, World!", "O|Jn=%.~VwAb("},
    {"~~~~~~~~~~~~~~", "&6\\!Lw-Fe$S|&6"},
    {" ", "'"},
};
// clang-format on

TEST(KnownAnswers, Ways)
{
    for (const auto& a : kWayAnswers) {
        // The bytes are widened to int for the trace; a uint8_t streamed as it is would print as a
        // character.
        SCOPED_TRACE(testing::Message() << "front " << int{a.front} << " back " << int{a.back});
        EXPECT_EQ(ktf::WayC(a.front, a.x), a.wayC);
        EXPECT_EQ(ktf::WayA(a.front, a.back, a.x), a.wayA);
        EXPECT_EQ(ktf::WayB(a.front, a.back, a.x), a.wayB);
        // Each inverse must take the expected output back to x under the same front and back
        // bytes, so every row also checks a round trip.
        EXPECT_EQ(ktf::InverseWayC(a.front, a.wayC), a.x);
        EXPECT_EQ(ktf::InverseWayA(a.front, a.back, a.wayA), a.x);
        EXPECT_EQ(ktf::InverseWayB(a.front, a.back, a.wayB), a.x);
    }
}

TEST(KnownAnswers, Selector)
{
    for (const auto& a : kSelectorAnswers) {
        ktf::KeyText theory;
        // Positions run from 1 to theory.length, one-based, as SelectorAt takes them.
        theory.Assign(a.theory);
        std::string values;
        for (int k = 1; k <= theory.length; ++k)
            values += static_cast<char>('0' + ktf::SelectorAt(theory, k));
        EXPECT_EQ(values, a.values) << a.theory;
    }
}

TEST(KnownAnswers, PayloadBothDirections)
{
    std::vector<uint8_t> source;
    // Stepping by 7 gives 37 bytes spread across the whole byte range, from 0 to 252.
    for (int b = 0; b < 256; b += 7)
        source.push_back(static_cast<uint8_t>(b));
    // One transform serves every row and both directions; Begin is called before each pass so that
    // encrypt and decrypt start from the same state.
    auto transform = std::make_unique<ktf::PayloadTransform>();
    for (const auto& a : kPayloadAnswers) {
        SCOPED_TRACE(testing::Message() << "level " << a.level << " theory " << a.theory);
        ktf::KeyText theory, keyword;
        theory.Assign(a.theory);
        keyword.Assign(a.keyword);
        // The payload is read with the source's length rather than as a C string, because one
        // expected payload holds a zero byte that would end it early.
        const std::vector<uint8_t> payload(a.payload, a.payload + source.size());
        std::vector<uint8_t> data = source;
        transform->Begin(theory, keyword, a.level);
        transform->Encrypt(data.data(), data.size());
        EXPECT_EQ(data, payload);
        transform->Begin(theory, keyword, a.level);
        // Decrypting the encrypted bytes in place must give back the source exactly, which checks
        // the inverse against the same known answer.
        transform->Decrypt(data.data(), data.size());
        EXPECT_EQ(data, source);
    }
}

TEST(KnownAnswers, NameAndTextScrambles)
{
    for (const auto& a : kNameAnswers) {
        std::string name = a.text;
        // The name is scrambled in place from step 0. Non-alphanumeric bytes such as the point
        // keep their place, as the rows show.
        ktf::ScrambleName(ktf::PlatformNameRules(), name.data(), name.size());
        EXPECT_EQ(name, a.scrambled);
    }
    for (const auto& a : kTextAnswers) {
        std::string text = a.text;
        // The text is scrambled in place; even a single character changes.
        ktf::AddScramble(text.data(), text.size());
        EXPECT_EQ(text, a.scrambled);
    }
}

} // namespace
