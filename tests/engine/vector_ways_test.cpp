// Fitting the way tables to bit-matrix steps: every way the selector can pick fits, the fitted steps give
// the tables' bytes in both directions, and a table of neither shape is refused.
#include "vector_ways.h"
#include "ways.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

using Table = uint8_t[256];

// What one position of the vector form computes, one byte at a time, read from the rows as the vector
// form reads them (lane 0 of row p holds position p's matrix).
uint8_t ModelForward(const ktf::VectorWays& w, int p, uint8_t x)
{
    return ktf::NibbleAdd(ktf::ApplyMatrix(w.forwardRows[p][0], x), w.nibbleAdd[p]) ^ w.xorAfter[p];
}

uint8_t ModelInverse(const ktf::VectorWays& w, int p, uint8_t y)
{
    return ktf::ApplyMatrix(w.inverseRows[p][0], ktf::NibbleAdd(y ^ w.xorAfter[p], w.nibbleUndo[p]));
}

template <typename Way, typename InverseWay>
void FillTables(Table* forward, Table* inverse, int count, Way way, InverseWay inverseWay)
{
    for (int p = 0; p < count; ++p)
        for (int x = 0; x < 256; ++x) {
            forward[p][x] = way(p, static_cast<uint8_t>(x));
            inverse[p][x] = inverseWay(p, static_cast<uint8_t>(x));
        }
}

void ExpectFitReproduces(const Table* forward, const Table* inverse, int count)
{
    auto fitted = std::make_unique<ktf::VectorWays>();
    ASSERT_TRUE(ktf::FitVectorWays(forward, inverse, count, *fitted));
    ASSERT_EQ(fitted->length, count);
    for (int p = 0; p < count; ++p)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(ModelForward(*fitted, p, static_cast<uint8_t>(x)), forward[p][x]) << p << " " << x;
            ASSERT_EQ(ModelInverse(*fitted, p, static_cast<uint8_t>(x)), inverse[p][x]) << p << " " << x;
        }
    // Lane l of row r is position r + 8 l, wrapping at the turn; the repeated patterns wrap likewise.
    for (int r = 0; r < count + ktf::VectorWays::kLanes; ++r)
        for (int lane = 0; lane < ktf::VectorWays::kLanes; ++lane)
            ASSERT_EQ(fitted->forwardRows[r][lane], fitted->forwardRows[(r + 8 * lane) % count][0]) << r;
    for (int i = 0; i < count + ktf::VectorWays::kVectorBytes; ++i)
        ASSERT_EQ(fitted->nibbleAdd[i], fitted->nibbleAdd[i % count]) << i;
}

// Front bytes run through every value; the back bytes are chosen so that ways A and B meet each of their
// four bit orders.
TEST(VectorWays, EveryWayFitsForEveryFrontByteAndBitOrder)
{
    constexpr int kCount = ktf::kMaxKeyBytes; // fronts 0..254, then 1..255
    const uint8_t backs[] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x30, 0x81, 0xFF};
    auto forward = std::make_unique<Table[]>(kCount);
    auto inverse = std::make_unique<Table[]>(kCount);
    for (int firstFront : {0, 1}) {
        const auto front = [&](int p) { return static_cast<uint8_t>(firstFront + p); };
        for (uint8_t back : backs) {
            SCOPED_TRACE(testing::Message() << "back byte " << int{back} << ", fronts from " << firstFront);
            FillTables(
                forward.get(), inverse.get(), kCount, [&](int p, uint8_t x) { return ktf::WayA(front(p), back, x); },
                [&](int p, uint8_t x) { return ktf::InverseWayA(front(p), back, x); });
            ExpectFitReproduces(forward.get(), inverse.get(), kCount);
            FillTables(
                forward.get(), inverse.get(), kCount, [&](int p, uint8_t x) { return ktf::WayB(front(p), back, x); },
                [&](int p, uint8_t x) { return ktf::InverseWayB(front(p), back, x); });
            ExpectFitReproduces(forward.get(), inverse.get(), kCount);
        }
        FillTables(
            forward.get(), inverse.get(), kCount, [&](int p, uint8_t x) { return ktf::WayC(front(p), x); },
            [&](int p, uint8_t x) { return ktf::InverseWayC(front(p), x); });
        ExpectFitReproduces(forward.get(), inverse.get(), kCount);
    }
}

TEST(VectorWays, ATableOfNeitherShapeIsRefused)
{
    Table forward[3], inverse[3];
    FillTables(
        forward, inverse, 3, [](int p, uint8_t x) { return ktf::WayC(static_cast<uint8_t>(p * 90), x); },
        [](int p, uint8_t x) { return ktf::InverseWayC(static_cast<uint8_t>(p * 90), x); });
    ExpectFitReproduces(forward, inverse, 3);
    // The last position swaps two outputs: still a permutation, no longer affine or nibble-shifted.
    std::swap(forward[2][7], forward[2][200]);
    for (int x = 0; x < 256; ++x)
        inverse[2][forward[2][x]] = static_cast<uint8_t>(x);
    auto fitted = std::make_unique<ktf::VectorWays>();
    EXPECT_FALSE(ktf::FitVectorWays(forward, inverse, 3, *fitted));
    EXPECT_FALSE(ktf::FitVectorWays(forward, inverse, 0, *fitted));
}

} // namespace
