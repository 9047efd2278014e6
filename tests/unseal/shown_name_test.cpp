/*
 * Checks ShownName, which turns a name into text a terminal will not take as control. Shown sizes
 * the buffer from ShownNameCapacity unless it is given a capacity, then trims it to the count
 * ShownName returns.
 */
#include "shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ktf::unseal {
namespace {

std::string Shown(const std::string& name, size_t capacity = 0)
{
    // Filled with '?' so that any byte ShownName fails to write within its count shows up.
    std::string out(capacity == 0 ? ShownNameCapacity(name.size()) : capacity, '?');
    out.resize(ShownName(name.data(), name.size(), out.data(), out.size()));
    return out;
}

TEST(ShownName, EscapesWhatATerminalTakesAsControlAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"a\x1b]0;title\x07.txt", "a\\x1b]0;title\\x07.txt"},
        {"line\rover\nnext\x7f", "line\\x0dover\\x0anext\\x7f"},
        {"csi\xc2\x9b"
         "2J",
         "csi\\xc2\\x9b2J"},                                                                        // U+009B in UTF-8
        {"r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xc2\xa0", "r\xc3\xa9sum\xc3\xa9 \xe6\x97\xa5\xc2\xa0"}, // printable
        {"C:\\dir\\x", "C:\\dir\\x"},
        {"end\xc2", "end\xc2"},
        {std::string("nul\0x", 5), "nul\\x00x"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(Shown(name), shown) << name;
}

TEST(ShownName, ANameThatDoesNotFitIsCutBeforeAnEscape)
{
    // Capacity 6 gives "ab": 2 + 4 = 6 bytes leaves no spare byte, so the escape is dropped whole.
    // Capacity 7 fits the escape, and 'c' is dropped.
    EXPECT_EQ(Shown("ab\x1b"
                    "c",
                    6),
              "ab");
    EXPECT_EQ(Shown("ab\x1b"
                    "c",
                    7),
              "ab\\x1b");
    EXPECT_EQ(Shown("abc", 1), "");
}

} // namespace
} // namespace ktf::unseal
