/*
 * Computes where the converted and source strips stand on their shared track for a given
 * percentage, with separate layouts for encryption and decoding.
 */
#include "commands/progress_bars.h"

#include <cmath>

namespace keytwine {

// For example, rate 50 gives 907.5, which rounds to 908; rate 30 gives 544.5, which rounds to 544.
int TrackShare(int rate)
{
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(rate) * kBarTrackWidth / 100.0));
}

ProgressStrips EncryptStrips(ProgressStrips last, int rate)
{
    const int share = TrackShare(rate);
    // At rate 0 or 1 the converted strip keeps its last width.
    if (rate > 1)
        last.converted.width = share;
    if (rate < 99) {
        last.source.width = kBarTrackWidth - share;
        // The source strip starts where the converted strip ends; at rate 50 that is width 907
        // from left 1988.
        last.source.left = last.converted.width + kBarTrackLeft;
    }
    return last;
}

ProgressStrips DecodeStrips(ProgressStrips last, int rate)
{
    if (rate <= 1)
        return last;
    last.source.width = TrackShare(rate);
    if (rate < 99) {
        last.converted.width = TrackShare(100 - rate);
        last.source.left = kBarTrackLeft;
        // At rate 30 BarChg is 1270 wide from left 1625 and BarOrg is 544 from 1080, so the
        // rounding leaves a one-twip gap.
        last.converted.left = kBarTrackLeft + kBarTrackWidth - last.converted.width;
    }
    return last;
}

} // namespace keytwine
