// Makes a self-extracting file beside SOURCE with the given stub, as the encryption driver lays it out, and
// prints its path; the Wine test script drives it.
//
//   make_selfextract STUB SOURCE LEVEL THEORY KEYWORD
#include "sfx_maker.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 6 || std::strlen(argv[3]) != 1) {
        std::fprintf(stderr, "usage: make_selfextract STUB SOURCE LEVEL THEORY KEYWORD\n");
        return 2;
    }
    try {
        namespace test = ktf::unseal::test;
        const auto output = test::MakeSelfExtracting(argv[2], test::Key(argv[4]), test::Key(argv[5]), argv[3][0], argv[1]);
        std::printf("%s\n", output.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_selfextract: %s\n", error.what());
        return 1;
    }
}
