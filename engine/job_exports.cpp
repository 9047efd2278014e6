// GoCipher and RtnCipher: one static job per driver over the engine state and the platform's files.
#include "ktfengine.h"

#include "decrypt.h"
#include "encrypt.h"

namespace {

// Each driver keeps its own transform: about 600 KiB of tables, far too large for a stack.
ktf::PayloadTransform encryptTransform;
ktf::PayloadTransform decryptTransform;

ktf::EncryptJob& EncryptDriver()
{
    // The job opens the stub named in the engine state at each start, so SetStubPath applies to the next job.
    static ktf::EncryptJob job(ktf::Engine(), ktf::PlatformFileOps(), encryptTransform, ktf::Engine().stubPath);
    return job;
}

ktf::DecryptJob& DecryptDriver()
{
    static ktf::DecryptJob job(ktf::Engine(), ktf::PlatformFileOps(), decryptTransform);
    return job;
}

} // namespace

extern "C" {

int GoCipher(const char* path)
{
    return EncryptDriver().Call(path);
}

int RtnCipher(const char* path, int /*unused*/)
{
    return DecryptDriver().Call(path);
}

} // extern "C"
