// Where the two progress strips stand for a reported rate. The strips share one track, 1815 twips wide
// from left 1080: BarChg shows converted data, BarOrg source data. All values in twips.
#pragma once

namespace keytwine {

inline constexpr int kBarTrackLeft = 1080;
inline constexpr int kBarTrackWidth = 1815;

struct StripPlace {
    int left = 0;
    int width = 0;
    bool operator==(const StripPlace&) const = default;
};

struct ProgressStrips {
    StripPlace converted; // BarChg
    StripPlace source;    // BarOrg
    bool operator==(const ProgressStrips&) const = default;
};

// share of the track for rate percent, rounded to the nearest twip, halves to even.
int TrackShare(int rate);

// Encryption: the converted strip grows from the left (from rate 2 on), the source strip shrinks behind
// it (below rate 99); other values keep their last place.
ProgressStrips EncryptStrips(ProgressStrips last, int rate);

// Decoding: the restored data (BarOrg) grows from the left and the encrypted data (BarChg) shrinks against
// the right end of the track; nothing moves at rate 0 or 1, and from 99 on only BarOrg grows.
ProgressStrips DecodeStrips(ProgressStrips last, int rate);

} // namespace keytwine
