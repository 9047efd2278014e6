// The table-driven payload transform, in its scalar and (where the processor has it) vector form, against
// the byte-at-a-time reference over the ways; its level and extension helpers.
#include "format.h"
#include "reference_transform.h"
#include "vector_transform.h"
#include "vector_ways.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string AllBytesFrom(int first, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>(first + i);
    return s;
}

std::string Repeat(char c, size_t n)
{
    return std::string(n, c);
}

struct KeyCase {
    const char* what;
    std::string theory;
    std::string keyword;
};

// Each case stresses one part of the transform: the keyword mix's two branches, the drift byte on either
// side of 0x80, the way tables at their largest and smallest.
std::vector<KeyCase> KeyCases()
{
    return {
        {"empty keyword", "Th3ory\xB1Pass-16by", ""},
        {"one-byte password", "k", "The keyword, 22 bytes!"},
        {"255-byte keys, every byte value", AllBytesFrom(1, 255), AllBytesFrom(1, 255)},
        {"keyword inside the XOR band only", "pass", AllBytesFrom(0x21, 0x4F - 0x21 + 1)},
        {"keyword at the XOR band edges", "pass", "\x20\x21\x4F\x50"},
        {"keyword outside the XOR band, high bytes", "pass", "\x80\xFF\x01\x7F\x50"},
        // XOR of the keyword plus the addend lands at 0x8B and 0xFF: the drift starts negative.
        {"drift starting at 0x80 and above", "\xE3\x81\x82zz", "\x20"},
        {"drift starting at 0xFF", "zz", "\x94"},
        {"password of 64 bytes, keyword of 129", Repeat('P', 63) + "Q", Repeat('w', 128) + "x"},
    };
}

// The forms this processor runs: false for the scalar tables, true for the vector form.
std::vector<bool> Forms()
{
    if (ktf::VectorTransformAvailable())
        return {false, true};
    return {false};
}

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(rng());
    return bytes;
}

TEST(PayloadTransform, BothDirectionsMatchTheReferenceAtEveryLevel)
{
    auto transform = std::make_unique<ktf::PayloadTransform>();
    const std::vector<uint8_t> source = RandomBytes(3000, 21);
    for (bool vector : Forms()) {
        transform->AllowVectorForm(vector);
        for (char level : {ktf::kLevelLow, ktf::kLevelMiddle, ktf::kLevelHigh}) {
            for (const auto& c : KeyCases()) {
                SCOPED_TRACE(testing::Message()
                             << (vector ? "vector" : "scalar") << " form, level " << level << ", " << c.what);
                ktf::KeyText theory, keyword;
                theory.Assign(c.theory.c_str());
                keyword.Assign(c.keyword.c_str());
                const auto expected = ktf_test::ReferenceTransform(c.theory, c.keyword, level, source, true);

                std::vector<uint8_t> data = source;
                transform->Begin(theory, keyword, level);
                EXPECT_EQ(transform->RunsVectorForm(), vector);
                transform->Encrypt(data.data(), data.size());
                EXPECT_EQ(data, expected.bytes);
                EXPECT_EQ(transform->TheoryCursor(), expected.theoryCursor);

                const auto restored = ktf_test::ReferenceTransform(c.theory, c.keyword, level, data, false);
                EXPECT_EQ(restored.bytes, source);
                transform->Begin(theory, keyword, level);
                transform->Decrypt(data.data(), data.size());
                EXPECT_EQ(data, source);
                EXPECT_EQ(transform->TheoryCursor(), restored.theoryCursor);
            }
        }
    }
}

// A job hands the transform slices of any size; the result must not depend on where they are cut,
// including cuts right at, before and after the repeats of the way tables and keyword patterns.
TEST(PayloadTransform, UnevenSlicesGiveTheSameBytesAndCursorAsOnePass)
{
    const std::vector<size_t> slices = {1,   1,   2,   29,  31,  32,  33,  63,   64,  65,
                                        127, 128, 129, 254, 255, 256, 257, 1000, 4093};
    size_t total = 0;
    for (size_t s : slices)
        total += s;
    const std::vector<uint8_t> source = RandomBytes(total, 33);
    auto transform = std::make_unique<ktf::PayloadTransform>();
    for (bool vector : Forms()) {
        transform->AllowVectorForm(vector);
        for (char level : {ktf::kLevelLow, ktf::kLevelMiddle, ktf::kLevelHigh}) {
            for (const auto& c : KeyCases()) {
                SCOPED_TRACE(testing::Message()
                             << (vector ? "vector" : "scalar") << " form, level " << level << ", " << c.what);
                ktf::KeyText theory, keyword;
                theory.Assign(c.theory.c_str());
                keyword.Assign(c.keyword.c_str());
                std::vector<uint8_t> whole = source;
                transform->Begin(theory, keyword, level);
                transform->Encrypt(whole.data(), whole.size());

                // Forward in slices, checking the cursor after each; then back in the reversed slicing.
                std::vector<uint8_t> sliced = source;
                transform->Begin(theory, keyword, level);
                size_t at = 0;
                ktf::TheoryPassword cursor;
                cursor.key = theory;
                for (size_t s : slices) {
                    transform->Encrypt(sliced.data() + at, s);
                    at += s;
                    for (size_t i = 0; i < s; ++i)
                        ktf::CipherWay(cursor, 0);
                    ASSERT_EQ(transform->TheoryCursor(), cursor.cursor) << "after " << at << " bytes";
                }
                EXPECT_EQ(sliced, whole);

                transform->Begin(theory, keyword, level);
                at = 0;
                for (auto s = slices.rbegin(); s != slices.rend(); ++s) {
                    transform->Decrypt(sliced.data() + at, *s);
                    at += *s;
                }
                EXPECT_EQ(sliced, source);
            }
        }
    }
}

TEST(PayloadTransform, BeginStartsAfreshAfterAnUnfinishedJob)
{
    ktf::KeyText theory, keyword;
    theory.Assign("restart");
    keyword.Assign("kw");
    auto transform = std::make_unique<ktf::PayloadTransform>();
    const std::vector<uint8_t> source = RandomBytes(500, 4);
    std::vector<uint8_t> first = source;
    transform->Begin(theory, keyword, ktf::kLevelHigh);
    transform->Encrypt(first.data(), first.size());

    std::vector<uint8_t> scrap = source;
    transform->Begin(theory, keyword, ktf::kLevelMiddle);
    transform->Encrypt(scrap.data(), 77);
    EXPECT_EQ(transform->TheoryCursor(), 8); // 77 bytes are 11 whole turns of the 7-byte password
    std::vector<uint8_t> second = source;
    transform->Begin(theory, keyword, ktf::kLevelHigh);
    EXPECT_EQ(transform->TheoryCursor(), 1);
    transform->Encrypt(second.data(), second.size());
    EXPECT_EQ(second, first);
}

TEST(PayloadTransform, EmptyKeywordMixesNothingAndStartsTheDriftAtTheAddend)
{
    ktf::KeyText empty;
    EXPECT_EQ(ktf::DriftStart(empty), ktf::kDriftAddend);
    // At the low level with no keyword, payload byte i is way C at position i of the password.
    ktf::TheoryPassword theory;
    theory.key.Assign("abc");
    std::vector<uint8_t> data(256);
    for (int x = 0; x < 256; ++x)
        data[static_cast<size_t>(x)] = static_cast<uint8_t>(x);
    auto transform = std::make_unique<ktf::PayloadTransform>();
    transform->Begin(theory.key, empty, ktf::kLevelLow);
    transform->Encrypt(data.data(), data.size());
    for (int x = 0; x < 256; ++x)
        ASSERT_EQ(data[static_cast<size_t>(x)], ktf::CipherWay(theory, x)) << x;
}

TEST(LevelNames, ExtensionsAndTheirCaseSensitiveMatch)
{
    struct Case {
        const char* name;
        char level;
    };
    // clang-format off
    const Case cases[] = {
        {"a.KTF", 'F'}, {"a.KT2", '2'}, {"a.KT3", '3'}, {".KT3", '3'},
        {"a.kt3", 0}, {"a.KT4", 0}, {"a.KT3.exe", 0}, {"KT3", 0}, {"", 0}, {"a.KTF ", 0},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(ktf::LevelOfName(c.name, std::char_traits<char>::length(c.name)), c.level) << c.name;
    EXPECT_STREQ(ktf::LevelExtension('F'), ".KTF");
    EXPECT_STREQ(ktf::LevelExtension('2'), ".KT2");
    EXPECT_STREQ(ktf::LevelExtension('3'), ".KT3");
    for (int code : {0, int{'f'}, int{'1'}, int{'4'}, 'F' + 256})
        EXPECT_EQ(ktf::LevelExtension(code), nullptr) << code;
}

} // namespace
