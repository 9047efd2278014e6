// Makes a self-extracting file with the engine, as the application does: the engine copies "ktfunseal.exe"
// from the current directory, so the program runs in the stub's folder. Prints the output's path.
//
//   make_selfextract STUB_DIR SOURCE LEVEL THEORY KEYWORD
//
// STUB_DIR holds the stub as "ktfunseal.exe"; SOURCE is an absolute path; the output goes beside it.
#include "ktfengine.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 6 || std::strlen(argv[3]) != 1 || argv[2][0] != '/') {
        std::fprintf(stderr, "usage: make_selfextract STUB_DIR /ABSOLUTE/SOURCE LEVEL THEORY KEYWORD\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string source = argv[2];
    ktfinit();
    if (SetKey(argv[4]) != 1 || SetExType(argv[3][0]) != 1) {
        std::fprintf(stderr, "make_selfextract: empty theory password or unknown level %s\n", argv[3]);
        return 1;
    }
    SetPass(argv[5]);
    SetExtract(1);
    SetErace(0);

    int result = GoCipher(source.c_str());
    while (result == KTF_JOB_RUNNING)
        result = GoCipher("");
    if (result != KTF_JOB_DONE) {
        std::fprintf(stderr, "make_selfextract: GoCipher gave %d for %s\n", result, source.c_str());
        return 1;
    }
    std::printf("%s/%s\n", source.substr(0, source.rfind('/')).c_str(), GetConvName());
    return 0;
}
