// The filter form's level 4 in a build without the cryptographic library.
#include "sealed_filter.h"

namespace ktf::cli {

int SealStandardInput(const Keys&, int, int, Console& console)
{
    console.Error("level 4 is not available in this build of ktf");
    return 1;
}

int OpenSealedStandardInput(const uint8_t*, size_t, const Keys&, Console& console)
{
    console.Error("level 4 is not available in this build of ktf");
    return 1;
}

} // namespace ktf::cli
