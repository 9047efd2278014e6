#include "sfx_maker.h"

#include "format.h"
#include "names.h"
#include "unseal_pass.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace ktf::unseal::test {

namespace fs = std::filesystem;

ScratchDir::ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "ktfunseal-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

int64_t LastWriteNanos(const fs::path& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path.string());
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void SetFileTimesNanos(const fs::path& path, int64_t access, int64_t write)
{
    const timespec times[2] = {{access / 1000000000, access % 1000000000}, {write / 1000000000, write % 1000000000}};
    if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the times of " + path.string());
}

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
    if (!MakeCipherName(PlatformNameRules(), source.c_str(), level, true, kMaxExtractPathBytes, name))
        throw std::runtime_error("cannot name the output of " + source.string());

    std::vector<uint8_t> out = stub.empty() ? std::vector<uint8_t>(static_cast<size_t>(kStubSize), 0) : ReadBytes(stub);
    if (out.size() != static_cast<size_t>(kStubSize))
        throw std::runtime_error("the stub is not 282725 bytes long");
    std::vector<uint8_t> block(static_cast<size_t>(kNameBlockSize), '0');
    const std::string converted = name.convertedName;
    std::copy(converted.begin(), converted.end(), block.begin());
    block[converted.size()] = 0;
    out.insert(out.end(), block.begin(), block.end());

    std::vector<uint8_t> payload = ReadBytes(source);
    auto transform = std::make_unique<PayloadTransform>();
    transform->Begin(theory, keyword, level);
    transform->Encrypt(payload.data(), payload.size());
    out.insert(out.end(), payload.begin(), payload.end());

    const fs::path output = name.outputPath;
    WriteBytes(output, out);
    struct stat st {};
    stat(source.c_str(), &st);
    SetFileTimesNanos(output, static_cast<int64_t>(st.st_atim.tv_sec) * 1000000000 + st.st_atim.tv_nsec,
                      LastWriteNanos(source));
    fs::permissions(output, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    return output;
}

} // namespace ktf::unseal::test
