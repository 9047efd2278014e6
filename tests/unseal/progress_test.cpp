/*
 * Checks the progress helpers: PercentText must give two digits below 100 and clamp outside 0 to
 * 100, and PercentDone must give the exact integer percentage for any 64-bit sizes.
 */
#include "progress.h"

#include <gtest/gtest.h>

#include <string>

namespace ktf::unseal {
namespace {

TEST(PercentText, TwoDigitsBelowAHundred)
{
    // clang-format off
    const std::pair<int, const char*> cases[] = {
        {0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}, {100, "100"}, {250, "100"}, {-3, "00"}};
    // clang-format on
    for (const auto& [percent, text] : cases)
        EXPECT_EQ(std::string(PercentText(percent).data()), text) << percent;
}

TEST(PercentDone, IsExactIntegerDivisionForEverySize)
{
    // All 64 bits set, the largest uint64_t.
    constexpr uint64_t kMax = ~uint64_t{0};
    struct Case {
        uint64_t consumed, total;
        int percent;
    };
    // clang-format off
    const Case cases[] = {
        {0, 10, 0}, {1, 3, 33}, {2, 3, 66}, {282982, 282982, 100}, {282981, 282982, 99},
        {uint64_t{1} << 62, uint64_t{1} << 63, 50},            // the product would overflow 64 bits
        {kMax - 1, kMax, 99}, {kMax / 100, kMax, 0}, {kMax / 100 + 1, kMax, 1},
        {5, 0, 100}, {11, 10, 100},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(PercentDone(c.consumed, c.total), c.percent) << c.consumed << " of " << c.total;
}

} // namespace
} // namespace ktf::unseal
