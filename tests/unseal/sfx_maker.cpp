/*
 * Builds self-extracting files byte by byte for the decryptor's tests and tampers with their name
 * blocks. MakeSelfExtracting lays out the stub, a fixed-size name block and the encrypted payload,
 * then copies the source's times and adds execute bits. SetNameBlock later overwrites that block
 * in place at offset kStubSize; this works because the stub is checked to be exactly kStubSize
 * bytes. UnusableNameBlocks supplies blocks for SetNameBlock that no restored name may come from.
 */
#include "sfx_maker.h"

#include "format.h"
#include "names.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace ktf::unseal::test {

namespace fs = std::filesystem;

KeyText Key(const char* text)
{
    KeyText key;
    key.Assign(text);
    return key;
}

fs::path MakeSelfExtracting(const fs::path& source, const KeyText& theory, const KeyText& keyword, char level,
                            const fs::path& stub)
{
    CipherName name;
    // Throws rather than build a file under no name.
    if (!MakeCipherName(PlatformNameRules(), source.c_str(), level, true, kMaxExtractPathBytes, name))
        throw std::runtime_error("cannot name the output of " + source.string());

    // The size check keeps the name block at offset kStubSize, where SetNameBlock writes.
    std::vector<uint8_t> out = stub.empty() ? std::vector<uint8_t>(static_cast<size_t>(kStubSize), 0) : ReadBytes(stub);
    if (out.size() != static_cast<size_t>(kStubSize))
        throw std::runtime_error("the stub is not " + std::to_string(kStubSize) + " bytes long");
    // The block is filled with '0', then the converted name is written, then one zero byte ends
    // it.
    std::vector<uint8_t> block(static_cast<size_t>(kNameBlockSize), '0');
    const std::string converted = name.convertedName;
    std::copy(converted.begin(), converted.end(), block.begin());
    block[converted.size()] = 0;
    out.insert(out.end(), block.begin(), block.end());

    std::vector<uint8_t> payload = ReadBytes(source);
    auto transform = std::make_unique<PayloadTransform>();
    // Begin must come first; the whole payload is then encrypted in place in one call.
    transform->Begin(theory, keyword, level);
    transform->Encrypt(payload.data(), payload.size());
    out.insert(out.end(), payload.begin(), payload.end());

    const fs::path output = name.outputPath;
    WriteBytes(output, out);
    struct stat st {};
    // Only the source's access time is read from stat; its write time comes from LastWriteNanos.
    stat(source.c_str(), &st);
    SetFileTimesNanos(output, static_cast<int64_t>(st.st_atim.tv_sec) * 1000000000 + st.st_atim.tv_nsec,
                      LastWriteNanos(source));
    fs::permissions(output, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    return output;
}

void SetNameBlock(const fs::path& sfx, const std::vector<uint8_t>& block)
{
    auto bytes = ReadBytes(sfx);
    std::copy(block.begin(), block.end(), bytes.begin() + static_cast<long>(kStubSize));
    WriteBytes(sfx, bytes);
}

// Three blocks: one naming a path that climbs out, one of 'A' with no zero byte, and one carrying
// a terminal control sequence.
std::vector<std::vector<uint8_t>> UnusableNameBlocks()
{
    std::vector<uint8_t> escape(static_cast<size_t>(kNameBlockSize), '0');
    const std::string evil = "../../evil.KT3.exe";
    std::copy(evil.begin(), evil.end(), escape.begin());
    escape[evil.size()] = 0;
    // A name that would drive the terminal of whoever lists the folder (scrambled, ESC stays ESC).
    std::vector<uint8_t> control(static_cast<size_t>(kNameBlockSize), '0');
    const std::string retitle = "\x1b]0;x\x07.KT3.exe";
    std::copy(retitle.begin(), retitle.end(), control.begin());
    control[retitle.size()] = 0;
    return {escape, std::vector<uint8_t>(static_cast<size_t>(kNameBlockSize), 'A'), control};
}

} // namespace ktf::unseal::test
