/*
 * Applies the keyword mix and each position's way to 64 bytes per step with AVX-512 and GFNI. This
 * path exists only in non-Windows x86-64 GCC-style builds; elsewhere the availability check
 * returns false and both transforms do nothing. Encrypt first mixes (XOR pattern, add pattern,
 * optional drift), then applies the eight matrix rows, the nibble addition and the XOR. Decrypt
 * runs the inverses in reverse order. The position advances by 64 mod length per vector, so the
 * padded tables of VectorWays line up with each vector.
 */
#include "vector_transform.h"

#if defined(__x86_64__) && !defined(_WIN32) && defined(__GNUC__)
#define KTF_VECTOR_TRANSFORM 1
#include <immintrin.h>
#endif

namespace ktf {

#if KTF_VECTOR_TRANSFORM

// Lets these functions use the instructions without requiring them elsewhere in the build. They
// are to be called only when VectorTransformAvailable is true.
#define KTF_VECTOR_TARGET __attribute__((target("avx512f,avx512bw,gfni")))

namespace {

using Mask = __mmask64;

KTF_VECTOR_TARGET inline Mask BytesMask(size_t count)
{
    // Masks the first count bytes: count 5 gives 0x1F, so the last partial vector loads and stores
    // only bytes that exist. The branch avoids a shift by 64.
    return count >= 64 ? ~Mask{0} : (Mask{1} << count) - 1;
}

KTF_VECTOR_TARGET inline __m512i Load(Mask mask, const uint8_t* at)
{
    return _mm512_maskz_loadu_epi8(mask, at);
}

// Byte j of every lane meets the matrices of row j.
KTF_VECTOR_TARGET inline __m512i ApplyRows(__m512i v, const uint64_t (*rows)[VectorWays::kLanes])
{
    constexpr uint64_t kByteZero = 0x0101010101010101;
    __m512i y = v;
// Each step rewrites only byte j of every lane (0x01 shifted by j in each 8-byte group), using
// that lane's matrix from rows[j]. Every step reads the original v, so one row's output never
// feeds the next.
#define KTF_ROW(j) y = _mm512_mask_gf2p8affine_epi64_epi8(y, kByteZero << (j), v, _mm512_load_si512(rows[j]), 0)
    KTF_ROW(0);
    KTF_ROW(1);
    KTF_ROW(2);
    KTF_ROW(3);
    KTF_ROW(4);
    KTF_ROW(5);
    KTF_ROW(6);
    KTF_ROW(7);
#undef KTF_ROW
    return y;
}

// Each nibble of k added to the same nibble of v, modulo 16.
KTF_VECTOR_TARGET inline __m512i NibbleAdd(__m512i v, __m512i k)
{
    const __m512i high = _mm512_set1_epi8(static_cast<char>(0xF0));
    const __m512i highSum = _mm512_add_epi8(_mm512_and_si512(v, high), _mm512_and_si512(k, high));
    const __m512i lowSum = _mm512_add_epi8(v, k);                  // its low nibble is the low nibbles' sum
    // Taking the high bits from highSum drops the carry that the low nibbles push into lowSum:
    // 0x0F plus 0x01 must give 0x00, not 0x10.
    return _mm512_ternarylogic_epi32(high, highSum, lowSum, 0xCA); // high ? highSum : lowSum, bit by bit
}

// The position 64 bytes on, given step = 64 % length.
KTF_VECTOR_TARGET inline int Advance(int position, int step, int length)
{
    position += step;
    // One subtraction suffices, because both step and position are below length.
    return position < length ? position : position - length;
}

} // namespace

bool VectorTransformAvailable()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("gfni");
    }();
    return available;
}

KTF_VECTOR_TARGET void VectorEncrypt(const VectorWays& ways, const MixRun& mix, uint8_t* data, size_t size,
                                     int position)
{
    // For length 24, step is 64 % 24 = 16, so successive vectors start at positions 0, 16, 8, 0
    // and so on.
    const int step = VectorWays::kVectorBytes % ways.length;
    for (size_t i = 0; i < size; i += VectorWays::kVectorBytes) {
        const Mask m = BytesMask(size - i);
        __m512i v = Load(m, data + i);
        // The patterns load under the same mask, so the last partial vector reads only as many
        // pattern bytes as data bytes.
        v = _mm512_add_epi8(_mm512_xor_si512(v, Load(m, mix.xorPattern + i)), Load(m, mix.addPattern + i));
        if (mix.drift != nullptr)
            v = _mm512_xor_si512(v, Load(m, mix.drift + i));
        v = ApplyRows(v, ways.forwardRows + position);
        // This load is unmasked because the position tables repeat kVectorBytes extra entries, so
        // 64 bytes from any position stay inside them.
        v = NibbleAdd(v, _mm512_loadu_si512(ways.nibbleAdd + position));
        v = _mm512_xor_si512(v, _mm512_loadu_si512(ways.xorAfter + position));
        _mm512_mask_storeu_epi8(data + i, m, v);
        position = Advance(position, step, ways.length);
    }
}

KTF_VECTOR_TARGET void VectorDecrypt(const VectorWays& ways, const MixRun& mix, uint8_t* data, size_t size,
                                     int position)
{
    const int step = VectorWays::kVectorBytes % ways.length;
    for (size_t i = 0; i < size; i += VectorWays::kVectorBytes) {
        const Mask m = BytesMask(size - i);
        __m512i v = Load(m, data + i);
        v = _mm512_xor_si512(v, _mm512_loadu_si512(ways.xorAfter + position));
        v = NibbleAdd(v, _mm512_loadu_si512(ways.nibbleUndo + position));
        v = ApplyRows(v, ways.inverseRows + position);
        if (mix.drift != nullptr)
            v = _mm512_xor_si512(v, Load(m, mix.drift + i));
        // Undoes the mix in reverse order: subtract the add pattern, then XOR.
        v = _mm512_xor_si512(_mm512_sub_epi8(v, Load(m, mix.addPattern + i)), Load(m, mix.xorPattern + i));
        _mm512_mask_storeu_epi8(data + i, m, v);
        position = Advance(position, step, ways.length);
    }
}

#else

bool VectorTransformAvailable()
{
    return false;
}

void VectorEncrypt(const VectorWays&, const MixRun&, uint8_t*, size_t, int) {}
void VectorDecrypt(const VectorWays&, const MixRun&, uint8_t*, size_t, int) {}

#endif

} // namespace ktf
