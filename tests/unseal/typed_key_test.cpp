/*
 * Checks how EnterTypedKey takes one typed line into an UnsealState as a key dialog would, and how
 * ReceiverLanguage picks a language from locale variables. Each TypedCase first drives the state's
 * stages to the dialog under test, then compares the returned TypedKey, the stored key bytes and
 * the stage afterwards. A refused line must leave the stored key as it was, while an entered or
 * empty line must store exactly the expected bytes.
 */
#include "terminal_texts.h"
#include "typed_key.h"

#include <gtest/gtest.h>

#include <string>

namespace ktf::unseal {
namespace {

// One typed line: the dialog it answers, the line's bytes without its newline, and what
// EnterTypedKey must return and leave behind.
struct TypedCase {
    const char* name;
    KeyDialogKind dialog;
    std::string line;
    TypedKey result;
    std::string key; // the key stored when entered
    int stage;       // the stage afterwards, from the dialog's open stage
};

// Longest keys that still fit: 16 characters for the theory password, 22 for the keyword; one more
// gives TooLong.
const std::string k16 = "ABCDEFGHIJKLMNOP";
const std::string k22 = "abcdefghijklmnopqrstuv";

// clang-format off
const TypedCase kTypedCases[] = {
    {"TheoryEntered",        KeyDialogKind::Theory,  "Pw3",         TypedKey::Entered,     "Pw3", kStageBetweenDialogs},
    {"KeywordEntered",       KeyDialogKind::Keyword, "kw",          TypedKey::Entered,     "kw",  kStageProgressDue},
    {"SixteenFitTheTheory",  KeyDialogKind::Theory,  k16,           TypedKey::Entered,     k16,   kStageBetweenDialogs},
    {"SeventeenDoNot",       KeyDialogKind::Theory,  k16 + "Q",     TypedKey::TooLong,     "",    kStageTheoryDialogOpen},
    {"TwentyTwoFitKeyword",  KeyDialogKind::Keyword, k22,           TypedKey::Entered,     k22,   kStageProgressDue},
    {"TwentyThreeDoNot",     KeyDialogKind::Keyword, k22 + "w",     TypedKey::TooLong,     "",    kStageKeywordDialogOpen},
    {"EmptyTheoryReopens",   KeyDialogKind::Theory,  "",            TypedKey::Empty,       "",    kStageStart},
    {"EmptyKeywordReopens",  KeyDialogKind::Keyword, "",            TypedKey::Empty,       "",    kStageKeywordDue},
    // A multi-byte character fills one box with its first byte, as a dialog box keeps it.
    {"MultiByteTakesLead",   KeyDialogKind::Keyword, "k\xC3\xA9y",  TypedKey::Entered,     "k\xC3y", kStageProgressDue},
    {"MultiByteCountsOnce",  KeyDialogKind::Theory,  "\xE3\x81\x82" + k16.substr(1),
                                                                    TypedKey::Entered,     "\xE3" + k16.substr(1),
                                                                                                  kStageBetweenDialogs},
    {"SpacesAreCharacters",  KeyDialogKind::Theory,  " a b ",       TypedKey::Entered,     " a b ", kStageBetweenDialogs},
    {"ControlIsRefused",     KeyDialogKind::Theory,  "a\x1b[Ab",    TypedKey::NotTypeable, "",    kStageTheoryDialogOpen},
    {"DeleteIsRefused",      KeyDialogKind::Keyword, "ab\x7f",      TypedKey::NotTypeable, "",    kStageKeywordDialogOpen},
};
// clang-format on

class Typed : public testing::TestWithParam<TypedCase> {};

TEST_P(Typed, TakesTheLineAsTheDialogTakesItsBoxes)
{
    const TypedCase& c = GetParam();
    UnsealState state;
    // The first main tick of a fresh state opens the theory dialog; every case starts there.
    ASSERT_EQ(state.stages.OnMainTick(), TickAction::OpenTheoryDialog);
    if (c.dialog == KeyDialogKind::Keyword) {
        // To reach the keyword dialog, a theory key "t" is entered, one tick passes between the
        // dialogs, and the next opens the keyword dialog.
        ASSERT_EQ(EnterTypedKey(state, KeyDialogKind::Theory, "t", 1), TypedKey::Entered);
        state.stages.OnMainTick();
        ASSERT_EQ(state.stages.OnMainTick(), TickAction::OpenKeywordDialog);
    }
    // A copy of the key before the line, which a refused line must leave unchanged.
    const KeyText before = c.dialog == KeyDialogKind::Theory ? state.theory : state.keyword;

    EXPECT_EQ(EnterTypedKey(state, c.dialog, c.line.data(), c.line.size()), c.result);

    const KeyText& key = c.dialog == KeyDialogKind::Theory ? state.theory : state.keyword;
    // Entered and Empty store c.key, which is empty for an empty line; TooLong and NotTypeable
    // keep the earlier key, read as text up to its first zero byte.
    const std::string expected = c.result == TypedKey::Entered || c.result == TypedKey::Empty
                                     ? c.key
                                     : std::string(reinterpret_cast<const char*>(before.bytes));
    // The stored key is compared over key.length bytes, so a stray byte past the expected text
    // also fails.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.bytes), static_cast<size_t>(key.length)), expected);
    EXPECT_EQ(state.stages.Stage(), c.stage);
}

// Each case's name becomes its test name, such as
// Lines/Typed.TakesTheLineAsTheDialogTakesItsBoxes/SeventeenDoNot.
INSTANTIATE_TEST_SUITE_P(Lines, Typed, testing::ValuesIn(kTypedCases),
                         [](const testing::TestParamInfo<TypedCase>& param) { return std::string(param.param.name); });

// The cases check LC_ALL, then LC_MESSAGES, then LANG, where an empty value counts as unset and
// only a "ja" language prefix gives Japanese; with none set the answer is English.
TEST(ReceiverLanguage, FirstSetLocaleVariableDecides)
{
    struct LanguageCase {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language language;
    };
    // clang-format off
    const LanguageCase cases[] = {
        {nullptr,       nullptr,          "ja_JP.UTF-8", Language::Japanese},
        {nullptr,       nullptr,          "en_GB.UTF-8", Language::English},
        {nullptr,       nullptr,          nullptr,       Language::English},
        {"",            "ja_JP.UTF-8",    "en_US.UTF-8", Language::Japanese}, // an empty LC_ALL is unset
        {"C",           "ja_JP.UTF-8",    "ja_JP.UTF-8", Language::English},  // LC_ALL overrides the others
        {nullptr,       "de_DE.UTF-8",    "ja_JP.UTF-8", Language::English},
        {"ja",          nullptr,          nullptr,       Language::Japanese},
        {nullptr,       nullptr,          "jv_ID",       Language::English},  // Javanese is not Japanese
    };
    // clang-format on
    for (const LanguageCase& c : cases)
        EXPECT_EQ(ReceiverLanguage(c.lcAll, c.lcMessages, c.lang), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

} // namespace
} // namespace ktf::unseal
