/*
 * Tests the key-box logic without any window. Each case feeds HandleBoxText the events an edit box
 * would report, each saying which box now shows what text, then checks the reaction to the last
 * event and the key that ConfirmKeyDialog builds from the store. The table covers typing,
 * replacing, pasting, deleting, a box beyond the dialog and two-byte input, for 16-box and 22-box
 * dialogs. A separate test checks that Clear empties every box so that confirming reports an empty
 * first box and an empty key.
 */
#include "key_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ktf::unseal {
namespace {

// One box event: box `box` now shows `text`.
struct BoxEvent {
    // Box numbers start at 1 in every case.
    int box;
    std::string text;
};

// One parameterised case; name becomes the test's name, so it must be a valid gtest name.
struct BoxCase {
    const char* name;
    int boxCount;
    std::vector<BoxEvent> events;
    std::string expectedKey; // the key OK gives
    std::string lastText;    // what the last event sets the box to ("" = nothing)
    int lastFocus;           // where the last event moves the focus (0 = stays)
};

// One single-character event per character, in consecutive boxes: TypeInto(1, "x7Z") gives
// {1,"x"}, {2,"7"}, {3,"Z"}.
std::vector<BoxEvent> TypeInto(int firstBox, const std::string& chars)
{
    std::vector<BoxEvent> events;
    for (size_t i = 0; i < chars.size(); ++i)
        events.push_back({firstBox + static_cast<int>(i), chars.substr(i, 1)});
    return events;
}

// events is taken by value, so the caller's vector is left as it was.
std::vector<BoxEvent> Then(std::vector<BoxEvent> events, const std::vector<BoxEvent>& more)
{
    events.insert(events.end(), more.begin(), more.end());
    return events;
}

// One character per box of the 16-box and 22-box dialogs, so typing either string fills every box.
const std::string k16 = "ABCDEFGHIJKLMNOP";
const std::string k22 = "abcdefghijklmnopqrstuv";

// clang-format off
const BoxCase kBoxCases[] = {
    {"TypingThreeFillsThreeBoxes",     16, TypeInto(1, "x7Z"),                              "x7Z", "Z", 4},
    {"SecondCharTypedAfterReplaces",   16, {{1, "a"}, {1, "ab"}},                           "b",   "b", 2},
    {"SecondCharTypedBeforeReplaces",  16, {{1, "a"}, {1, "ba"}},                           "b",   "b", 2},
    {"SameCharAgainKeepsIt",           16, {{1, "a"}, {1, "aa"}},                           "a",   "a", 2},
    {"PastingTwoKeepsTheFirst",        16, {{1, "xy"}},                                     "x",   "x", 2},
    {"DeletingKeepsTheStoredChar",     16, {{1, "a"}, {2, "b"}, {1, ""}},                   "ab",  "",  0},
    {"BoxesOneTwoFiveGiveTwoChars",    16, {{1, "p"}, {2, "q"}, {5, "r"}},                  "pq",  "r", 6},
    {"FullTheoryDialog",               16, TypeInto(1, k16),                                k16,   "P", 0},
    {"LastBoxReplacesAndKeepsFocus",   16, Then(TypeInto(1, k16), {{16, "Pz"}}),
                                                                       "ABCDEFGHIJKLMNOz", "z", 0},
    {"FullKeywordDialog",              22, TypeInto(1, k22),                                k22,   "v", 0},
    {"BoxBeyondTheDialogIsIgnored",    16, {{1, "a"}, {17, "b"}},                           "a",   "",  0},
    {"DoubleByteKeepsItsFirstByte",    22, {{1, "\x82\xA0"}},                               "\x82", "\x82", 2},
    {"LeadByteThenTypedChar",          22, {{1, "\x82\xA0"}, {1, "\x82q"}},                 "q",   "q", 2},
};
// clang-format on

class BoxHandler : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxHandler, StoresOneCharPerBoxAndMovesTheFocus)
{
    const BoxCase& c = GetParam();
    BoxStore store;
    // Cleared first so the store starts from a known state before the first event.
    store.Clear();
    // Only the reaction to the final event is checked; earlier ones are overwritten.
    BoxReaction last;
    for (const BoxEvent& e : c.events)
        last = HandleBoxText(store, c.boxCount, e.box, e.text.data(), e.text.size());

    // A reaction with setText false leaves the box as it is and is compared as "".
    EXPECT_EQ(std::string(last.setText ? last.text : ""), c.lastText);
    EXPECT_EQ(last.focusBox, c.lastFocus);
    KeyText key;
    ConfirmKeyDialog(store, c.boxCount, key);
    // key.bytes is read as a zero-terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.bytes)), c.expectedKey);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxHandler, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

TEST(BoxStore, ClearEmptiesEveryBoxAndTheKey)
{
    BoxStore store;
    // Fills every box up to kKeywordBoxes, the larger dialog, so Clear has all of them to empty.
    for (int box = 1; box <= kKeywordBoxes; ++box)
        store.Set(box, 'k');
    store.Clear();
    KeyText key;
    // The key holds text beforehand, so the check on length shows that a FirstBoxEmpty outcome
    // also empties the key.
    key.Assign("previous");
    EXPECT_EQ(ConfirmKeyDialog(store, kKeywordBoxes, key), DialogOutcome::FirstBoxEmpty);
    EXPECT_EQ(key.length, 0);
}

} // namespace
} // namespace ktf::unseal
