// A program linked with the engine library, on Windows with ktfengine.dll through its import library, as
// callers that do not load it by name are. Without arguments: sets the level and reads it back, and prints
// the version. With "seal" or "unseal", a path and the two keys: runs that sealed job to its end at a small
// key cost and prints the name GetConvName gives, so that each system opens the other's sealed files.
#include "ktfengine.h"

#include <cstdio>
#include <cstring>

namespace {

int SealedJob(const char* direction, const char* path, const char* theory, const char* keyword)
{
    const bool seal = std::strcmp(direction, "seal") == 0;
    if (!seal && std::strcmp(direction, "unseal") != 0)
        return 2;
    ktfinit();
    if (SetKey(theory) != 1 || SetPass(keyword) != 1 || SetSealCost(1, 8) != 1)
        return 2;
    int result = seal ? SealCipher(path) : UnsealCipher(path);
    const char* name = GetConvName();
    std::printf("%s\n", name != nullptr ? name : "");
    while (result == KTF_JOB_RUNNING)
        result = seal ? SealCipher("") : UnsealCipher("");
    if (result != KTF_JOB_DONE)
        std::fprintf(stderr, "%s %s: result %d\n", direction, path, result);
    return result == KTF_JOB_DONE ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5)
        return SealedJob(argv[1], argv[2], argv[3], argv[4]);
    const int accepted = SetExType('F');
    std::printf("%s %d %c\n", GetVer(), accepted, GetExType());
    return accepted == 1 && GetExType() == 'F' ? 0 : 1;
}
