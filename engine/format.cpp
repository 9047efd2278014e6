/*
 * Turns a theory password, a keyword and a level into per-job tables, then transforms payload
 * bytes in place over any number of calls, so that slices split anywhere give the same bytes as
 * one pass. Begin resets the cursors and rebuilds the tables only when the keys or level differ
 * from the last build. Encrypt and Decrypt both go through Run, which walks the keyword block
 * period and takes either the vector form or Mix followed by ApplyWays (Unmix after the inverse
 * tables when decrypting). TheoryCursor turns the running table position back into the 1-based
 * cursor that callers keep.
 */
#include "format.h"

#include "vector_transform.h"
#include "ways.h"

#include <algorithm>
#include <cstring>

namespace ktf {

// Only the last kLevelExtensionLength bytes are compared, against each row of kLevels in turn, and
// the first match wins. Text shorter than an extension gives 0.
char LevelOfName(const char* text, size_t length)
{
    if (length < kLevelExtensionLength)
        return 0;
    const char* tail = text + length - kLevelExtensionLength;
    for (const LevelRow& level : kLevels)
        if (std::memcmp(tail, level.extension, kLevelExtensionLength) == 0)
            return level.code;
    return 0;
}

bool InXorBand(uint8_t keywordByte)
{
    return keywordByte >= kXorBandLow && keywordByte <= kXorBandHigh;
}

// XOR-folds the bytes, and the cast wraps the addition to 8 bits. For example, keyword bytes 0x41
// and 0x42 fold to 0x03, which is then plus kDriftAddend. An empty keyword gives kDriftAddend
// itself.
uint8_t DriftStart(const KeyText& keyword)
{
    uint8_t d = 0;
    for (int i = 0; i < keyword.length; ++i)
        d ^= keyword.bytes[i];
    return static_cast<uint8_t>(d + kDriftAddend);
}

namespace {

bool SameKey(const KeyText& a, const KeyText& b)
{
    // Lengths are compared first, so memcmp never reads beyond the shorter key.
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, static_cast<size_t>(a.length)) == 0;
}

} // namespace

void PayloadTransform::Begin(const KeyText& theory, const KeyText& keyword, char level)
{
    blockDrift_ = DriftStart(keyword);
    periodPos_ = 0;
    theoryPos_ = 0;
    bytesDone_ = 0;
    // A batch of jobs with the same keys builds the tables once.
    if (!built_ || level != builtLevel_ || !SameKey(theory, builtTheory_) || !SameKey(keyword, builtKeyword_))
        BuildTables(theory, keyword, level);
    // Combines the caller's choice at this Begin with whether the last built tables fit the vector
    // form. A reused build keeps its earlier fit.
    vector_ = allowVector_ && waysFitted_;
}

void PayloadTransform::BuildTables(const KeyText& theory, const KeyText& keyword, char level)
{
    built_ = true;
    builtLevel_ = level;
    builtTheory_ = theory;
    builtKeyword_ = keyword;

    // Without ways, a single identity table is built (y = b). ApplyWays still runs but leaves
    // every byte unchanged.
    const bool runsWays = IsLevelCode(level) && theory.length > 0;
    theoryLength_ = theory.length;
    runsWays_ = runsWays;
    const int tables = runsWays ? theory.length : 1;
    for (int p = 0; p < tables; ++p) {
        for (int x = 0; x < 256; ++x) {
            const auto b = static_cast<uint8_t>(x);
            uint8_t y = b;
            if (runsWays)
                y = level == kLevelLow ? WayCAt(theory, p + 1, b) : CombinedWayAt(theory, p + 1, b);
            forward_[p][x] = y;
            // The inverse table is filled by each forward output. Decrypt depends on every forward
            // table mapping 0..255 one-to-one.
            inverse_[p][y] = b;
        }
    }
    // Repeat the tables to a whole number of password turns of at least kMinTableRun positions.
    positions_ = tables * ((kMinTableRun + tables - 1) / tables);
    for (int p = tables; p < positions_; ++p) {
        // Position p copies table p % tables. ApplyWays can then step through consecutive tables
        // with no modulo, and a wrap at positions_ lands back on password position 1.
        std::memcpy(forward_[p], forward_[p % tables], sizeof forward_[p]);
        std::memcpy(inverse_[p], inverse_[p % tables], sizeof inverse_[p]);
    }
    waysFitted_ = VectorTransformAvailable() && FitVectorWays(forward_, inverse_, tables, ways_);

    // An empty keyword behaves as one keyword byte of zero: the cursor stays at 1 and adds nothing.
    const int w = std::max(keyword.length, 1);
    // Example: a 3-byte keyword gives 3 * ((1024 + 2) / 3) = 1026. The period ends on a keyword
    // boundary, so the patterns wrap in step with the keyword.
    period_ = w * ((kMinRun + w - 1) / w);
    for (int i = 0; i < period_; ++i) {
        const uint8_t c = keyword.bytes[i % w];
        // Each keyword byte goes into exactly one pattern and the other gets 0. Mix can then apply
        // both an XOR and an add to every byte without branching.
        xorPattern_[i] = InXorBand(c) ? c : 0;
        addPattern_[i] = InXorBand(c) ? 0 : c;
    }

    drift_ = level == kLevelHigh;
    if (drift_) {
        // Precomputes the drift sequence over one period for all 256 start values. At run time a
        // block's drift is one row lookup.
        for (int start = 0; start < 256; ++start) {
            auto d = static_cast<uint8_t>(start);
            for (int i = 0; i < period_; ++i) {
                const int p = i % w + 1; // keyword cursor of this byte
                // The comparison is signed. For example, d = 0x10 with p = 1 gives 0x0F, while d =
                // 0xF0 reads as -16, which is not greater than 1, so it gives 0xF1.
                d = static_cast<uint8_t>(static_cast<int8_t>(d) > p ? d - p : d + p);
                driftRows_[start][i] = d;
            }
            driftNext_[start] = d;
        }
    }
}

// at is the offset in the block period. Run clips each call so that at + size never passes
// period_.
void PayloadTransform::Mix(uint8_t* data, size_t size, int at, const uint8_t* drift) const
{
    const uint8_t* x = xorPattern_ + at;
    const uint8_t* a = addPattern_ + at;
    if (drift != nullptr) {
        const uint8_t* d = drift + at;
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(((data[i] ^ x[i]) + a[i]) ^ d[i]);
    } else {
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>((data[i] ^ x[i]) + a[i]);
    }
}

// Undoes Mix's steps in reverse order. Example without drift: x 0x05 and a 0x20 mix 0x10 to 0x35,
// and here 0x35 - 0x20 = 0x15, then 0x15 ^ 0x05 = 0x10.
void PayloadTransform::Unmix(uint8_t* data, size_t size, int at, const uint8_t* drift) const
{
    const uint8_t* x = xorPattern_ + at;
    const uint8_t* a = addPattern_ + at;
    if (drift != nullptr) {
        const uint8_t* d = drift + at;
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>(((data[i] ^ d[i]) - a[i]) ^ x[i]);
    } else {
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<uint8_t>((data[i] - a[i]) ^ x[i]);
    }
}

void PayloadTransform::ApplyWays(const uint8_t (*tables)[256], uint8_t* data, size_t size)
{
    while (size > 0) {
        // Clipped at positions_ so that table theoryPos_ + i stays within the repeated tables.
        const size_t run = std::min<size_t>(size, static_cast<size_t>(positions_ - theoryPos_));
        // Position p of the run reads table p: tables are 256 bytes apart. Eight bytes at a time, gathered
        // and stored as one word: all lookups are read before any byte is written, and one store in place
        // of eight keeps the store port from being the limit.
        const uint8_t* table = tables[theoryPos_];
        size_t i = 0;
        for (; i + 8 <= run; i += 8) {
            const uint8_t* t = table + i * 256;
            uint8_t out[8];
            for (size_t j = 0; j < 8; ++j)
                out[j] = t[j * 256 + data[i + j]];
            std::memcpy(data + i, out, sizeof out);
        }
        // Handles the last run % 8 bytes one at a time.
        for (; i < run; ++i)
            data[i] = table[i * 256 + data[i]];
        data += run;
        size -= run;
        theoryPos_ += static_cast<int>(run);
        if (theoryPos_ == positions_)
            theoryPos_ = 0;
    }
}

template <bool Forward> void PayloadTransform::Run(uint8_t* data, size_t size)
{
    bytesDone_ += size;
    while (size > 0) {
        // Clipped at the block end so the pattern and drift rows are read within one period, and
        // the block's drift changes only between runs.
        const size_t run = std::min<size_t>(size, static_cast<size_t>(period_ - periodPos_));
        const uint8_t* drift = drift_ ? driftRows_[blockDrift_] : nullptr;
        if (vector_) {
            const MixRun mix = {xorPattern_ + periodPos_, addPattern_ + periodPos_,
                                drift != nullptr ? drift + periodPos_ : nullptr};
            if (Forward)
                VectorEncrypt(ways_, mix, data, run, theoryPos_ % ways_.length);
            else
                VectorDecrypt(ways_, mix, data, run, theoryPos_ % ways_.length);
            // Advances the table position itself and wraps it as ApplyWays would, so the two forms
            // can alternate between jobs.
            theoryPos_ = static_cast<int>((static_cast<size_t>(theoryPos_) + run) % static_cast<size_t>(positions_));
        } else if (Forward) {
            Mix(data, run, periodPos_, drift);
            // Encryption mixes and then substitutes. Decryption therefore has to undo the
            // substitution first.
            ApplyWays(forward_, data, run);
        } else {
            ApplyWays(inverse_, data, run);
            Unmix(data, run, periodPos_, drift);
        }
        data += run;
        size -= run;
        periodPos_ += static_cast<int>(run);
        if (periodPos_ == period_) {
            periodPos_ = 0;
            if (drift_)
                blockDrift_ = driftNext_[blockDrift_];
        }
    }
}

void PayloadTransform::Encrypt(uint8_t* data, size_t size)
{
    Run<true>(data, size);
}

void PayloadTransform::Decrypt(uint8_t* data, size_t size)
{
    Run<false>(data, size);
}

int PayloadTransform::TheoryCursor() const
{
    // Before any byte, or with no ways, the cursor stays at 1.
    if (bytesDone_ == 0 || !runsWays_)
        return 1;
    // After m calls from position 1 the cursor stands one past the last position used.
    const int next = theoryPos_ % theoryLength_;
    // Example: with a password of 5 and 12 bytes done, next = 2 and the result is 3. With 10 bytes
    // done, next = 0 and the result is 6, not 1. positions_ is a multiple of the length, so the
    // modulo is unaffected by its wraps.
    return next == 0 ? theoryLength_ + 1 : next + 1;
}

} // namespace ktf
