/*
 * Computes reversible keyed transforms of one byte, each driven by a front byte and a back byte of
 * the theory password at a 1-based position k. Private helpers supply bit rotation, bit
 * permutation and selectors that read only the front or back byte. Each public way combines these
 * helpers, and its inverse makes the same key-only choice again, then undoes the steps in reverse
 * order. SelectorAt picks one of four pairings per position for the combined ways. The cursor
 * forms call Normalise, work at the cursor and then move it one place on, so successive calls walk
 * the positions in order.
 */
#include "ways.h"

#include "cipher_params.h"

namespace ktf {
namespace {

uint8_t Rotl(uint8_t x, int r)
{
    // Masking keeps r in 0..7; with r = 0 both halves are x itself, so the result is x. The cast
    // drops bits shifted past bit 7, e.g. Rotl(0x81, 1) = 0x03.
    r &= 7;
    return static_cast<uint8_t>((x << r) | (x >> ((8 - r) & 7)));
}

uint8_t Rotr(uint8_t x, int r)
{
    // A right rotation by r is a left rotation by 8 - r, e.g. r = 3 gives Rotl by 5; r = 0 gives
    // Rotl by 8, which Rotl masks to 0.
    return Rotl(x, 8 - (r & 7));
}

// Bit j of x goes to bit position to[j].
uint8_t Permute(uint8_t x, const std::array<uint8_t, 8>& to)
{
    uint8_t y = 0;
    for (int j = 0; j < 8; ++j)
        y = static_cast<uint8_t>(y | (((x >> j) & 1) << to[j]));
    return y;
}

uint8_t Unpermute(uint8_t y, const std::array<uint8_t, 8>& to)
{
    uint8_t x = 0;
    for (int j = 0; j < 8; ++j)
        x = static_cast<uint8_t>(x | (((y >> to[j]) & 1) << j));
    return x;
}

int Bit(uint8_t b, int i)
{
    return (b >> i) & 1;
}

// Band 1..9 of the front byte read as a signed value.
int WayCBand(uint8_t front)
{
    // The byte is read as signed, so 0xFF counts as -1. Band is 1 plus the number of thresholds
    // that c reaches.
    const int c = static_cast<int8_t>(front);
    int band = 1;
    for (int threshold : kWayCThresholds)
        if (c >= threshold)
            ++band;
    return band;
}

int WayASelector(uint8_t back)
{
    // Each field pairs bit j with bit j+4 of back. For back = 0x11, f1 = 3 and the rest are 0,
    // giving (0 ^ 3) & 3 = 3.
    const int f1 = Bit(back, 0) | (Bit(back, 4) << 1);
    const int f2 = Bit(back, 1) | (Bit(back, 5) << 1);
    const int f3 = Bit(back, 2) | (Bit(back, 6) << 1);
    const int f4 = Bit(back, 3) | (Bit(back, 7) << 1);
    return ((f4 + f2) ^ (f3 + f1)) & 3;
}

int WayBSelector(uint8_t back)
{
    // For back = 0x04, only g2 = 1, so ((0 - 1) & 3) = 3, and 3 ^ 0 ^ 0 gives selector 3.
    const int g1 = Bit(back, 0) | (Bit(back, 7) << 1);
    const int g2 = Bit(back, 2) | (Bit(back, 5) << 1);
    const int g3 = Bit(back, 1) | (Bit(back, 4) << 1);
    const int g4 = Bit(back, 3) | (Bit(back, 6) << 1);
    return (((g1 - g2) & 3) ^ g3 ^ g4) & 3;
}

// An empty password has no positions; its ways still read only inside the key buffer (as zero bytes).
uint8_t Front(const KeyText& t, int k)
{
    // For 1 <= k <= n, Front walks the password forward while Back walks it from the end, so k = 1
    // pairs the first and last bytes.
    return t.length == 0 ? 0 : t.bytes[k - 1];
}

uint8_t Back(const KeyText& t, int k)
{
    return t.length == 0 ? 0 : t.bytes[t.length - k];
}

// Runs one pure way at the cursor and advances it.
template <typename Way> uint8_t AtCursor(TheoryPassword& theory, Way way)
{
    // Normalise runs before the cursor is read, so k is the adjusted position.
    theory.Normalise();
    const int k = theory.cursor;
    const uint8_t y = way(Front(theory.key, k), Back(theory.key, k));
    theory.cursor = k + 1;
    return y;
}

} // namespace

uint8_t WayC(uint8_t front, uint8_t x)
{
    // The band depends only on front, never on x, so InverseWayC can recompute it.
    const int band = WayCBand(front);
    uint8_t y;
    // Bands 1..7 rotate by a nonzero amount; bands 8 and 9 use a mask instead.
    if (band <= 7)
        y = Rotl(x, band);
    else
        y = static_cast<uint8_t>(x ^ (band == 8 ? kWayCMask1 : kWayCMask2));
    return static_cast<uint8_t>(y ^ front);
}

uint8_t InverseWayC(uint8_t front, uint8_t x)
{
    const int band = WayCBand(front);
    // Undoes the final XOR with front first, then the rotation or mask, in the reverse order of
    // WayC.
    const uint8_t y = static_cast<uint8_t>(x ^ front);
    if (band <= 7)
        return Rotr(y, band);
    return static_cast<uint8_t>(y ^ (band == 8 ? kWayCMask1 : kWayCMask2));
}

uint8_t WayA(uint8_t front, uint8_t back, uint8_t x)
{
    return static_cast<uint8_t>(Permute(x, kWayAPermutations[WayASelector(back)]) ^ front);
}

uint8_t InverseWayA(uint8_t front, uint8_t back, uint8_t x)
{
    return Unpermute(static_cast<uint8_t>(x ^ front), kWayAPermutations[WayASelector(back)]);
}

uint8_t WayB(uint8_t front, uint8_t back, uint8_t x)
{
    const int s = WayBSelector(back);
    uint8_t r;
    if (s == 1)
        r = Rotl(x, kWayBRotation1);
    else if (s == 2)
        r = Permute(x, kWayBPermutation2);
    else
        r = Rotl(x, kWayBRotation03);
    // Works nibble by nibble: the high nibble adds front's high nibble mod 16 and the low nibble
    // subtracts front's low nibble. With r = 0x3A and front = 0x5C the result is 0x8E; InverseWayB
    // maps it back to 0x3A.
    const int high = ((r >> 4) + (front >> 4)) & 15;
    const int low = ((r & 15) - (front & 15)) & 15;
    return static_cast<uint8_t>((high << 4) | low);
}

uint8_t InverseWayB(uint8_t front, uint8_t back, uint8_t x)
{
    const int high = ((x >> 4) - (front >> 4)) & 15;
    const int low = ((x & 15) + (front & 15)) & 15;
    const uint8_t r = static_cast<uint8_t>((high << 4) | low);
    // Selectors 0 and 3 share one rotation, as in WayB.
    const int s = WayBSelector(back);
    if (s == 1)
        return Rotr(r, kWayBRotation1);
    if (s == 2)
        return Unpermute(r, kWayBPermutation2);
    return Rotr(r, kWayBRotation03);
}

int SelectorAt(const KeyText& theory, int k)
{
    const int n = theory.length;
    const int r = (2 * k > n) ? 1 : 0; // k / n rounded half to even, for 1 <= k <= n
    const int last = n == 0 ? 0 : theory.bytes[n - 1];
    // The selector reads only the key and k, never x, so forward and inverse pick the same case.
    return (theory.bytes[r] ^ last ^ (k & 255) ^ kSelectorMask) & 3;
}

uint8_t CombinedWayAt(const KeyText& theory, int k, uint8_t x)
{
    const uint8_t f = Front(theory, k);
    const uint8_t b = Back(theory, k);
    // Case 3 uses InverseWayA as its forward way, so InverseCombinedWayAt answers it with WayA.
    // Each case is undone by its partner at the same k.
    switch (SelectorAt(theory, k)) {
    case 0:
        return WayA(f, b, x);
    case 1:
        return WayB(f, b, x);
    case 2:
        return WayC(f, x);
    default:
        return InverseWayA(f, b, x);
    }
}

uint8_t InverseCombinedWayAt(const KeyText& theory, int k, uint8_t x)
{
    const uint8_t f = Front(theory, k);
    const uint8_t b = Back(theory, k);
    switch (SelectorAt(theory, k)) {
    case 0:
        return InverseWayA(f, b, x);
    case 1:
        return InverseWayB(f, b, x);
    case 2:
        return InverseWayC(f, x);
    default:
        return WayA(f, b, x);
    }
}

uint8_t WayCAt(const KeyText& theory, int k, uint8_t x)
{
    return WayC(Front(theory, k), x);
}

uint8_t InverseWayCAt(const KeyText& theory, int k, uint8_t x)
{
    return InverseWayC(Front(theory, k), x);
}

uint8_t CipherWay(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t) { return WayC(f, static_cast<uint8_t>(x)); });
}

uint8_t RCipherWay(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t) { return InverseWayC(f, static_cast<uint8_t>(x)); });
}

uint8_t KtfWayA(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t b) { return WayA(f, b, static_cast<uint8_t>(x)); });
}

uint8_t RKtfWayA(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t b) { return InverseWayA(f, b, static_cast<uint8_t>(x)); });
}

uint8_t KtfWayB(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t b) { return WayB(f, b, static_cast<uint8_t>(x)); });
}

uint8_t RKtfWayB(TheoryPassword& theory, int x)
{
    return AtCursor(theory, [x](uint8_t f, uint8_t b) { return InverseWayB(f, b, static_cast<uint8_t>(x)); });
}

int KtfWaySel(TheoryPassword& theory)
{
    theory.Normalise();
    // Shows which way the next KtfWayCom would take; the cursor stays where it is.
    return SelectorAt(theory.key, theory.cursor);
}

uint8_t KtfWayCom(TheoryPassword& theory, int x)
{
    theory.Normalise();
    const uint8_t y = CombinedWayAt(theory.key, theory.cursor, static_cast<uint8_t>(x));
    // The cursor moves only after the way has used it.
    ++theory.cursor;
    return y;
}

uint8_t RKtfWayCom(TheoryPassword& theory, int x)
{
    theory.Normalise();
    const uint8_t y = InverseCombinedWayAt(theory.key, theory.cursor, static_cast<uint8_t>(x));
    ++theory.cursor;
    return y;
}

} // namespace ktf
