/*
 * Fits each position's forward and inverse byte tables to bit-matrix form and lays the result out
 * for the vector transform. For each position, FitPosition tries the affine shape and then the
 * nibble shape. It derives the matrix from the table's values at single-bit inputs and accepts it
 * only if all 256 entries of both tables match. FitVectorWays then spreads the matrices into
 * per-lane rows and repeats the per-position constants past count.
 */
#include "vector_ways.h"

namespace ktf {
namespace {

uint8_t NibbleUndo(uint8_t k)
{
    // Negates each nibble modulo 16: k = 0x35 gives 0xDB, since 0x3 + 0xD and 0x5 + 0xB both equal
    // 16.
    return static_cast<uint8_t>(((0x100 - (k & 0xF0)) & 0xF0) | ((0x10 - (k & 0x0F)) & 0x0F));
}

// Columns of the linear part L of a table t of the shape t(x) = L·x ⊞ k ^ c, given k and c.
void ColumnsOf(const uint8_t (&table)[256], uint8_t nibbleAdd, uint8_t xorAfter, uint8_t (&columns)[8])
{
    const uint8_t undo = NibbleUndo(nibbleAdd);
    for (int bit = 0; bit < 8; ++bit)
        columns[bit] = NibbleAdd(static_cast<uint8_t>(table[1 << bit] ^ xorAfter), undo);
}

bool ForwardMatches(const uint8_t (&table)[256], uint64_t matrix, uint8_t nibbleAdd, uint8_t xorAfter)
{
    for (int x = 0; x < 256; ++x) {
        const uint8_t y = NibbleAdd(ApplyMatrix(matrix, static_cast<uint8_t>(x)), nibbleAdd) ^ xorAfter;
        if (table[x] != y)
            return false;
    }
    return true;
}

bool InverseMatches(const uint8_t (&table)[256], uint64_t matrix, uint8_t nibbleUndo, uint8_t xorAfter)
{
    for (int y = 0; y < 256; ++y) {
        const uint8_t x = ApplyMatrix(matrix, NibbleAdd(static_cast<uint8_t>(y ^ xorAfter), nibbleUndo));
        if (table[y] != x)
            return false;
    }
    return true;
}

// Fits one position; false if neither shape gives every entry of both tables.
bool FitPosition(const uint8_t (&forward)[256], const uint8_t (&inverse)[256], uint64_t& forwardMatrix,
                 uint64_t& inverseMatrix, uint8_t& nibbleAdd, uint8_t& xorAfter)
{
    // t(0) is c for the affine shape and k for the nibble shape.
    const uint8_t zero = forward[0];
    // When forward[0] is 0, both shapes reduce to the same linear table.
    const uint8_t shapes[2][2] = {{0, zero}, {zero, 0}}; // {nibbleAdd, xorAfter}
    for (const auto& shape : shapes) {
        uint8_t columns[8];
        ColumnsOf(forward, shape[0], shape[1], columns);
        const uint64_t matrix = MatrixOfColumns(columns);
        if (!ForwardMatches(forward, matrix, shape[0], shape[1]))
            continue;
        // The inverse's column for bit b is where the input that the forward way sends to 1 << b came from.
        uint8_t inverseColumns[8];
        for (int bit = 0; bit < 8; ++bit)
            inverseColumns[bit] = inverse[NibbleAdd(static_cast<uint8_t>(1 << bit), shape[0]) ^ shape[1]];
        const uint64_t inverseOfMatrix = MatrixOfColumns(inverseColumns);
        // A forward fit whose inverse does not match rejects the position without trying the other
        // shape.
        if (!InverseMatches(inverse, inverseOfMatrix, NibbleUndo(shape[0]), shape[1]))
            return false;
        forwardMatrix = matrix;
        inverseMatrix = inverseOfMatrix;
        nibbleAdd = shape[0];
        xorAfter = shape[1];
        return true;
    }
    return false;
}

} // namespace

uint64_t MatrixOfColumns(const uint8_t (&columns)[8])
{
    uint64_t matrix = 0;
    for (int out = 0; out < 8; ++out) {
        uint64_t row = 0;
        for (int in = 0; in < 8; ++in)
            row |= static_cast<uint64_t>((columns[in] >> out) & 1) << in;
        matrix |= row << (8 * (7 - out));
    }
    return matrix;
}

uint8_t ApplyMatrix(uint64_t matrix, uint8_t x)
{
    uint8_t y = 0;
    for (int out = 0; out < 8; ++out) {
        const auto row = static_cast<uint8_t>(matrix >> (8 * (7 - out)));
        // Each output bit is the parity of the row ANDed with x, which is their dot product over
        // GF(2).
        y = static_cast<uint8_t>(y | ((__builtin_parity(row & x) & 1) << out));
    }
    return y;
}

bool FitVectorWays(const uint8_t (*forward)[256], const uint8_t (*inverse)[256], int count, VectorWays& out)
{
    // count must fit the fixed kMaxKeyBytes arrays below.
    if (count < 1 || count > kMaxKeyBytes)
        return false;
    uint64_t forwardMatrix[kMaxKeyBytes];
    uint64_t inverseMatrix[kMaxKeyBytes];
    for (int p = 0; p < count; ++p) {
        uint8_t add = 0, after = 0;
        if (!FitPosition(forward[p], inverse[p], forwardMatrix[p], inverseMatrix[p], add, after))
            return false;
        out.nibbleAdd[p] = add;
        out.xorAfter[p] = after;
    }
    out.length = count;
    // Rows run to count + kLanes, so a vector starting at any position s below count reads rows s
    // to s + 7. With count 20, row 3, lane 2 holds the matrix of position (3 + 16) % 20 = 19.
    for (int r = 0; r < count + VectorWays::kLanes; ++r) {
        for (int lane = 0; lane < VectorWays::kLanes; ++lane) {
            const int p = (r + lane * VectorWays::kLanes) % count;
            out.forwardRows[r][lane] = forwardMatrix[p];
            out.inverseRows[r][lane] = inverseMatrix[p];
        }
    }
    // Entries from count onward repeat earlier positions: index i reads i % count, which is below
    // count and already set, and indexes below count rewrite their own values.
    for (int i = 0; i < count + VectorWays::kVectorBytes; ++i) {
        out.nibbleAdd[i] = out.nibbleAdd[i % count];
        out.xorAfter[i] = out.xorAfter[i % count];
        out.nibbleUndo[i] = NibbleUndo(out.nibbleAdd[i]);
    }
    return true;
}

} // namespace ktf
