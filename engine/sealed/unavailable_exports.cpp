// SealCipher and UnsealCipher in a build without the cryptographic library: every job is refused.
#include "ktfengine.h"

extern "C" {

int SealCipher(const char* /*path*/)
{
    return KTF_JOB_REFUSED;
}

int UnsealCipher(const char* /*path*/)
{
    return KTF_JOB_REFUSED;
}

} // extern "C"
