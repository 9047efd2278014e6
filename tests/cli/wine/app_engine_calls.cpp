// The application's engine calls for one job, as its Encrypt and Decode commands make them, run in the
// program folder where the engine finds the stub of self-extracting files by its plain name. Prints the
// output's path.
//
//   app_engine_calls encrypt STUB_DIR /ABSOLUTE/SOURCE LEVEL SELF_EXTRACTING THEORY KEYWORD
//   app_engine_calls decode  STUB_DIR /ABSOLUTE/ENCRYPTED THEORY KEYWORD
#include "ktfengine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const bool encrypt = argc == 8 && std::strcmp(argv[1], "encrypt") == 0;
    const bool decode = argc == 6 && std::strcmp(argv[1], "decode") == 0;
    if ((!encrypt && !decode) || argv[3][0] != '/') {
        std::fprintf(stderr, "usage: app_engine_calls encrypt|decode STUB_DIR /SOURCE [LEVEL SFX] THEORY KEYWORD\n");
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const std::string path = argv[3];
    ktfinit();
    SetKey(argv[encrypt ? 6 : 4]);
    SetPass(argv[encrypt ? 7 : 5]);
    SetErace(0);
    int result = 0;
    if (encrypt) {
        SetExtract(argv[5][0] == '1' ? 1 : 0);
        SetExType(argv[4][0] == '1' ? 'F' : argv[4][0]);
        result = GoCipher(path.c_str());
        while (result == KTF_JOB_RUNNING)
            result = GoCipher("");
    } else {
        result = RtnCipher(path.c_str(), 8);
        while (result == KTF_JOB_RUNNING)
            result = RtnCipher("", 0);
    }
    if (result != KTF_JOB_DONE) {
        std::fprintf(stderr, "app_engine_calls: the engine gave %d for %s\n", result, path.c_str());
        return 1;
    }
    std::printf("%s/%s\n", path.substr(0, path.rfind('/')).c_str(), GetConvName());
    return 0;
}
