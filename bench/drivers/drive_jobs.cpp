// Drives one engine job the way the application does: a start call with the path, then calls with an
// empty string until the result is not 0, reading the progress after every call.
//
//   drive_jobs encrypt LEVEL PATH   encrypts PATH at level F, 2 or 3; prints the output's name
//   drive_jobs decode PATH          decodes the encrypted file PATH; prints the restored name
#include "ktfengine.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: drive_jobs encrypt F|2|3 PATH | drive_jobs decode PATH\n");
    return 2;
}

template <typename Call> int Drive(Call call, const char* path)
{
    long long calls = 1;
    int result = call(path);
    while (result == KTF_JOB_RUNNING) {
        // What the application shows between calls.
        volatile int rate = GetRate();
        volatile int bytes = GetProcBytes();
        (void)rate;
        (void)bytes;
        result = call("");
        ++calls;
    }
    if (result != KTF_JOB_DONE) {
        std::fprintf(stderr, "drive_jobs: job ended with %d after %lld calls\n", result, calls);
        return 1;
    }
    std::printf("%s\n", GetConvName());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    ktfinit();
    SetKey("Theory#Pass-16ch");
    SetPass("keyword of twenty-two!");
    if (std::strcmp(argv[1], "encrypt") == 0 && argc == 4) {
        if (SetExType(argv[2][0]) != 1)
            return Usage();
        return Drive([](const char* p) { return GoCipher(p); }, argv[3]);
    }
    if (std::strcmp(argv[1], "decode") == 0 && argc == 3)
        return Drive([](const char* p) { return RtnCipher(p, *p != '\0' ? 8 : 0); }, argv[2]);
    return Usage();
}
