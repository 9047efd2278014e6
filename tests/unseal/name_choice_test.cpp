#include "name_choice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace ktf::unseal {
namespace {

NameBlockText Block(const std::string& text, bool terminated = true)
{
    NameBlockText block;
    std::memcpy(block.bytes, text.data(), text.size());
    block.length = text.size();
    block.terminated = terminated;
    return block;
}

std::string Scrambled(std::string name)
{
    ScrambleName(PlatformNameRules(), name.data(), name.size());
    return name;
}

struct EndingCase {
    const char* text;
    long nameLength; // -1: no ending matched
};

// clang-format off
const EndingCase kEndingCases[] = {
    {"AbC.txt.KT3.exe", 7},
    {"x.KTF.EXE",       1},
    {"x.KT2.eXe",       1},
    {".KT3.exe",        0},
    {"x.kt3.exe",      -1},  // the level extension is exact case
    {"x.KT4.exe",      -1},
    {"x.KT3.exe.bak",  -1},
    {"x.KT3.ex",       -1},
    {"x.KT3exe",       -1},
    {"a..KT3.exe",     -1},  // the byte that breaks a partial ending is not taken as a new point
    {"a.K.KT3.exe",    -1},
    {"a.KTF.a.KT2.exe", 7},  // the last ending counts
};
// clang-format on

class Ending : public testing::TestWithParam<EndingCase> {};

TEST_P(Ending, MatchesALevelExtensionThenExeThenTheZeroByte)
{
    EXPECT_EQ(MatchedNameLength(Block(GetParam().text)), GetParam().nameLength) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, Ending, testing::ValuesIn(kEndingCases));

TEST(Ending, NeedsTheZeroByte)
{
    EXPECT_EQ(MatchedNameLength(Block("x.KT3.exe", false)), -1);
}

std::string Restored(std::string name)
{
    RestoreName(PlatformNameRules(), name.data(), name.size());
    return name;
}

struct ChoiceCase {
    const char* name;
    std::string block; // block text (a zero byte follows unless unterminated)
    bool terminated;
    std::string ownName; // the decryptor's own file name, without its folder
    NameSource source;
    std::string restored;
};

// clang-format off
const std::string kOwn = Scrambled("Other") + ".KT3.exe";
const ChoiceCase kChoiceCases[] = {
    {"BlockName",           Scrambled("Report2004.txt") + ".KT3.exe", true,  kOwn,          NameSource::Block,        "Report2004.txt"},
    {"UnmatchedEnding",     Scrambled("Report2004.txt") + ".KT3.zip", true,  kOwn,          NameSource::Fallback,     "Other"},
    {"NoZeroByte",          Scrambled("Report2004.txt") + ".KT3.exe", false, kOwn,          NameSource::Fallback,     "Other"},
    {"EmptyName",           ".KT3.exe",                               true,  kOwn,          NameSource::Fallback,     "Other"},
    {"Point",               "..KT3.exe",                              true,  kOwn,          NameSource::Fallback,     "Other"},
    {"PointPoint",          "...KT3.exe",                             true,  kOwn,          NameSource::Fallback,     "Other"},
    {"Separator",           Scrambled("../../etc/x") + ".KT2.exe",    true,  kOwn,          NameSource::Fallback,     "Other"},
    {"AbsolutePath",        "/tmp/x.KTF.exe",                         true,  kOwn,          NameSource::Fallback,     "Other"},
    {"ControlBytes",        Scrambled("a\x1b]0;x\x07.txt") + ".KT3.exe", true, kOwn,          NameSource::Fallback,     "Other"},
    {"ControlBytesInBoth",  Scrambled("a\x1b") + ".KT3.exe",         true,  Scrambled("b\n") + ".KT3.exe", NameSource::None, ""},
    {"NeitherUsable",       ".KT3.exe",                               true,  "...KT3.exe",  NameSource::SafeFallback, "...KT3.exe.out"},
    {"OwnNameOnlyTheEnding", "x.KT3.zip",                             true,  ".KT3.exe",    NameSource::SafeFallback, ".KT3.exe.out"},
    {"NoOwnName",           ".KT3.exe",                               true,  "",            NameSource::None,         ""},
};
// clang-format on

class Choice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, UsesTheBlockNameOnlyWhenMatchedAndSafe)
{
    const ChoiceCase& c = GetParam();
    const ChosenName chosen =
        ChooseRestoredName(PlatformNameRules(), Block(c.block, c.terminated), c.ownName.data(), c.ownName.size());
    EXPECT_EQ(chosen.source, c.source);
    EXPECT_EQ(std::string(chosen.name, chosen.length), c.restored);
}

INSTANTIATE_TEST_SUITE_P(Cases, Choice, testing::ValuesIn(kChoiceCases),
                         [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

// An own name of 8 bytes or fewer leaves nothing once its last 8 bytes are cut: with a damaged block the
// file is named after the own file, never after the folder that a longer cut would reach into.
TEST(Choice, ShortOwnNamesFallBackToTheOwnNameItself)
{
    const std::string full = "a.KT3.exe";
    for (size_t length = 1; length <= full.size(); ++length) {
        const std::string own = full.substr(full.size() - length);
        SCOPED_TRACE(own);
        const ChosenName chosen = ChooseRestoredName(PlatformNameRules(), Block("x.KT3.zip"), own.data(), own.size());
        if (length <= 8) {
            EXPECT_EQ(chosen.source, NameSource::SafeFallback);
            EXPECT_EQ(std::string(chosen.name, chosen.length), own + ".out");
        } else {
            EXPECT_EQ(chosen.source, NameSource::Fallback);
            EXPECT_EQ(std::string(chosen.name, chosen.length), Restored("a"));
        }
    }
}

TEST(SafeName, FollowsTheSeparatorsOfTheRules)
{
    const NameRules& windows = ShiftJisWindowsNameRules();
    for (const char* bad : {"a\\b", "c:x", "a/b", "..", "."})
        EXPECT_FALSE(IsSafeFileName(windows, bad, std::strlen(bad))) << bad;
    // A double-byte character whose trail byte is a backslash is one character, not a separator.
    const char kanji[] = "\x95\x5C.txt";
    EXPECT_TRUE(IsSafeFileName(windows, kanji, std::strlen(kanji)));
    EXPECT_TRUE(IsSafeFileName(windows, "...", 3));
    EXPECT_FALSE(IsSafeFileName(windows, "a\0b", 3)) << "an embedded zero byte would cut the name";
}

} // namespace
} // namespace ktf::unseal
