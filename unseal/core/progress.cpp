#include "progress.h"

namespace ktf::unseal {

int PercentDone(uint64_t consumed, uint64_t total)
{
    if (total == 0 || consumed >= total)
        return 100;
    // consumed * 100 / total without forming the product: add consumed a hundred times modulo total.
    // Both are below total <= 2^64 - 1, so the sum of two never exceeds 2^65 - 2; compare before adding.
    int percent = 0;
    uint64_t remainder = 0;
    for (int i = 0; i < 100; ++i) {
        if (remainder >= total - consumed) {
            remainder -= total - consumed;
            ++percent;
        } else {
            remainder += consumed;
        }
    }
    return percent;
}

std::array<char, 4> PercentText(int percent)
{
    if (percent >= 100)
        return {'1', '0', '0', '\0'};
    if (percent < 0)
        percent = 0;
    return {static_cast<char>('0' + percent / 10), static_cast<char>('0' + percent % 10), '\0', '\0'};
}

} // namespace ktf::unseal
