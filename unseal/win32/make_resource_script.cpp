// Writes the Windows decryptor's resource script from the shared tables.
//
//   make_resource_script OUTPUT      (the build's target unseal_resource_script runs it on ktfunseal.rc)
#include "resource_script.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_resource_script OUTPUT\n");
        return 2;
    }
    const std::string script = ktf::unseal::win32::ResourceScript();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(script.data(), static_cast<std::streamsize>(script.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_resource_script: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
