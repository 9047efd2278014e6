// Makes a sealed self-extracting file for the Windows receiver's runs under Wine, with a small key
// derivation cost and any name sealed inside.
//
//   make_sealed_selfextract RECEIVER OUTPUT SOURCE INNER_NAME THEORY KEYWORD
#include "sealed_maker.h"
#include "test_files.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: make_sealed_selfextract RECEIVER OUTPUT SOURCE INNER_NAME THEORY KEYWORD\n");
        return 2;
    }
    try {
        using namespace ktf::unseal::test;
        WriteSelfExtracting(argv[2], ktf_test::ReadBytes(argv[1]),
                            SealBytes(ktf_test::ReadBytes(argv[3]), argv[4], argv[5], argv[6]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sealed_selfextract: %s\n", e.what());
        return 1;
    }
    return 0;
}
