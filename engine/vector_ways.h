// The way tables of one job as bit-matrix steps, for a transform that handles 64 bytes per instruction.
//
// Each way is one of two shapes over the bits of a byte: affine, y = A·x ^ c (way C, way A and its
// inverse), or linear and then a constant added to each nibble on its own, y = A·x ⊞ k (way B). Processors
// with GFNI apply an 8×8 bit matrix to every byte of a vector, so a table lookup becomes a few vector
// steps. The shapes are fitted to the tables and checked against every entry of both directions: the
// vector form is used only where it gives exactly the bytes the tables give.
#pragma once

#include "cipher_params.h"

#include <cstdint>

namespace ktf {

struct VectorWays {
    static constexpr int kVectorBytes = 64;
    static constexpr int kLanes = 8; // 8-byte lanes per vector, each with one matrix

    int length = 0; // positions in one turn of the tables
    // Row r holds the matrices of positions r, r+8, …, r+56 (mod length), one per lane. Byte j of every
    // lane of a vector that starts at position s meets the matrices of row s + j.
    alignas(64) uint64_t forwardRows[kMaxKeyBytes + kLanes][kLanes];
    alignas(64) uint64_t inverseRows[kMaxKeyBytes + kLanes][kLanes];
    // By position, repeated so that a vector starting at any position reads its 64 bytes in a row:
    // forward y = A·x ⊞ nibbleAdd ^ xorAfter; inverse x = A⁻¹·((y ^ xorAfter) ⊞ nibbleUndo).
    uint8_t xorAfter[kMaxKeyBytes + kVectorBytes];
    uint8_t nibbleAdd[kMaxKeyBytes + kVectorBytes];
    uint8_t nibbleUndo[kMaxKeyBytes + kVectorBytes]; // each nibble of nibbleAdd negated
};

// Fits positions 0..count-1 of the forward tables and their inverses; false if any position fits neither
// shape (out is then not to be used).
bool FitVectorWays(const uint8_t (*forward)[256], const uint8_t (*inverse)[256], int count, VectorWays& out);

// Adds each nibble of k to the same nibble of x, modulo 16.
inline uint8_t NibbleAdd(uint8_t x, uint8_t k)
{
    return static_cast<uint8_t>(((x & 0xF0) + (k & 0xF0)) & 0xF0) | static_cast<uint8_t>((x + k) & 0x0F);
}

// The bit matrix in the layout GFNI reads: output bit i is the parity of x AND byte 7 - i.
uint64_t MatrixOfColumns(const uint8_t (&columns)[8]);
// A·x for such a matrix, one byte at a time.
uint8_t ApplyMatrix(uint64_t matrix, uint8_t x);

} // namespace ktf
