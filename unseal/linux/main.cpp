// ktfunseal for Linux: the self-extracting decryptor of levels 1 to 3. It needs nothing but the C library
// (receiver.h tells how it asks for the keys).
#include "receiver.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ktf::unseal;
    return RunLinuxReceiver(
        argc, argv, TextsFor(ReceiverLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))));
}
