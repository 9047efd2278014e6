// ktfunseal4 for Linux: the receiver of a sealed self-extracting file. It needs nothing but the C library
// (receiver.h tells how it asks for the keys); the sealed file follows its own bytes (sealed_pass.h).
#include "receiver.h"
#include "sealed_texts.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ktf::unseal;
    return RunLinuxReceiver(
        argc, argv,
        SealedTextsFor(ReceiverLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))));
}
