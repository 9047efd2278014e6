// SealCipher and UnsealCipher: one static job each over the engine state and the platform's files.
#include "ktfengine.h"

#include "seal_job.h"
#include "unseal_job.h"

namespace {

ktf::sealed::SealJob& SealDriver()
{
    static ktf::sealed::SealJob job(ktf::Engine(), ktf::PlatformFileOps());
    return job;
}

ktf::sealed::UnsealJob& UnsealDriver()
{
    static ktf::sealed::UnsealJob job(ktf::Engine(), ktf::PlatformFileOps());
    return job;
}

} // namespace

extern "C" {

int SealCipher(const char* path)
{
    return SealDriver().Call(path);
}

int UnsealCipher(const char* path)
{
    return UnsealDriver().Call(path);
}

} // extern "C"
