// The payload transform of the encrypted file format, forward and inverse, at the three levels.
//
// Nothing but the byte position decides which way, keyword byte and drift value a byte meets, so a job
// precomputes them: one 256-entry table per theory-password position for the way the selector picks
// there, the keyword mix as a pattern repeated over a block period, and the level-3 drift bytes of one
// block period for every possible drift value at the block's start. A byte then costs one vectorisable
// mix step and one table lookup, or, where the processor can apply a bit matrix to every byte of a vector,
// 64 bytes take a few vector steps (vector_transform.h). The object is large (about 600 KiB) and is meant
// to live in static storage or on the heap, never on a small stack.
#pragma once

#include "keys.h"
#include "levels.h"
#include "vector_ways.h"

#include <cstddef>
#include <cstdint>

namespace ktf {

// The level code whose extension ends text[0..length), or 0 if none does (case-sensitive).
char LevelOfName(const char* text, size_t length);

// Keyword bytes in the XOR band are mixed by XOR, all others by addition.
bool InXorBand(uint8_t keywordByte);
// The drift byte's start value: XOR of the keyword's bytes plus the drift addend.
uint8_t DriftStart(const KeyText& keyword);

class PayloadTransform {
public:
    // Starts a job: theory cursor 1, keyword cursor 1, drift byte at its start value. The theory password
    // must be non-empty for levels 'F', '2' and '3'; with any other level no way runs and only the
    // keyword mix applies. The tables are built again only when the keys or the level changed.
    void Begin(const KeyText& theory, const KeyText& keyword, char level);

    // Transforms bytes in place, continuing from where the previous call stopped.
    void Encrypt(uint8_t* data, size_t size);
    void Decrypt(uint8_t* data, size_t size);

    // The theory cursor as the cursor-keeping ways would have left it after the bytes done so far.
    int TheoryCursor() const;

    // Whether the vector form may run where the processor has it (the default); from the next Begin on.
    // Both forms give the same bytes: tests and benchmarks compare them.
    void AllowVectorForm(bool allowed) { allowVector_ = allowed; }
    // True when the current job runs the vector form.
    bool RunsVectorForm() const { return vector_; }

private:
    // Short keys would make short runs between two wraps, each with its own loop overhead and (in the
    // vector form) a part-filled last vector, so the keyword patterns are repeated over at least kMinRun
    // bytes and the way tables over at least kMinTableRun positions (fewer, so that the tables in use stay
    // small enough for the first-level cache).
    static constexpr int kMinRun = 1024;
    static constexpr int kMinTableRun = 32;
    static constexpr int kMaxPeriod = kMinRun + kMaxKeyBytes; // keyword length rounded up past kMinRun bytes
    static_assert(2 * kMinTableRun - 2 <= kMaxKeyBytes, "repeated way tables must fit the table array");

    void BuildTables(const KeyText& theory, const KeyText& keyword, char level);
    void Mix(uint8_t* data, size_t size, int at, const uint8_t* drift) const;
    void Unmix(uint8_t* data, size_t size, int at, const uint8_t* drift) const;
    void ApplyWays(const uint8_t (*tables)[256], uint8_t* data, size_t size);
    template <bool Forward> void Run(uint8_t* data, size_t size);

    int theoryLength_ = 0;
    bool runsWays_ = false;
    int positions_ = 1; // way tables in use: whole password turns, at least kMinTableRun tables
    int period_ = 1;    // block period: a multiple of the keyword length
    bool drift_ = false;
    uint8_t forward_[kMaxKeyBytes][256];
    uint8_t inverse_[kMaxKeyBytes][256];
    uint8_t xorPattern_[kMaxPeriod];
    uint8_t addPattern_[kMaxPeriod];
    uint8_t driftRows_[256][kMaxPeriod]; // drift byte per block offset, by the drift at block start
    uint8_t driftNext_[256];             // drift at the next block start, by the drift at block start
    uint8_t blockDrift_ = 0;             // drift at the start of the current block
    int periodPos_ = 0;                  // offset in the current block
    int theoryPos_ = 0;                  // next theory position, 0-based
    uint64_t bytesDone_ = 0;
    // The keys and level the tables were last built for.
    bool built_ = false;
    bool waysFitted_ = false; // the tables fit the vector form and the processor runs it
    bool allowVector_ = true;
    bool vector_ = false;
    VectorWays ways_;
    char builtLevel_ = 0;
    KeyText builtTheory_;
    KeyText builtKeyword_;
};

} // namespace ktf
