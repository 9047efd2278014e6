// Makes a self-extracting file as the encryption driver lays it out: the stub's bytes, the 256-byte name
// block (the output name, a zero byte, then "0" up to the end), then the payload.
//
//   make_selfextract STUB SOURCE OUTPUT_DIR LEVEL THEORY KEYWORD
//
// Prints the output path. Only the name part of SOURCE is scrambled into the output name.
#include "cipher_params.h"
#include "format.h"
#include "keys.h"
#include "names.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<char> ReadAll(const char* path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = static_cast<bool>(in) || in.eof();
    return bytes;
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "make_selfextract: %s\n", what.c_str());
    return 1;
}

ktf::PayloadTransform transform;  // large: kept out of the stack

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7 || std::strlen(argv[4]) != 1)
        return Fail("usage: make_selfextract STUB SOURCE OUTPUT_DIR LEVEL THEORY KEYWORD");
    const char* sourcePath = argv[2];
    const std::string outputDir = argv[3];
    const char level = argv[4][0];

    bool stubOk = false;
    bool sourceOk = false;
    const std::vector<char> stub = ReadAll(argv[1], stubOk);
    std::vector<char> payload = ReadAll(sourcePath, sourceOk);
    if (!stubOk || stub.size() != static_cast<size_t>(ktf::kStubSize))
        return Fail(std::string("stub missing or not ") + std::to_string(ktf::kStubSize) + " bytes: " + argv[1]);
    if (!sourceOk)
        return Fail(std::string("cannot read ") + sourcePath);

    const char* slash = std::strrchr(sourcePath, '/');
    ktf::CipherName name;
    if (!ktf::MakeCipherName(ktf::PlatformNameRules(), slash ? slash + 1 : sourcePath, level, true,
                             ktf::kMaxExtractPathBytes, name))
        return Fail("no output name for this source and level");

    char block[ktf::kNameBlockSize];
    std::memset(block, '0', sizeof(block));
    std::memcpy(block, name.convertedName, std::strlen(name.convertedName) + 1);

    ktf::KeyText theory;
    ktf::KeyText keyword;
    theory.Assign(argv[5]);
    keyword.Assign(argv[6]);
    transform.Begin(theory, keyword, level);
    transform.Encrypt(reinterpret_cast<uint8_t*>(payload.data()), payload.size());

    const std::string outputPath = outputDir + "/" + name.convertedName;
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    out.write(stub.data(), static_cast<std::streamsize>(stub.size()));
    out.write(block, sizeof(block));
    out.write(payload.data(), static_cast<std::streamsize>(payload.size()));
    out.close();
    if (!out)
        return Fail("cannot write " + outputPath);
    std::printf("%s\n", outputPath.c_str());
    return 0;
}
