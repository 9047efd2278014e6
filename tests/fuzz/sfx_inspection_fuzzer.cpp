// Fuzzes what ktf info and ktf decrypt read of an encrypted file before any key: the kind and level its
// name gives, the name a plain encrypted file restores to, and the inspection of a self-extracting file's
// stub and name block, on files held in memory of any size and with reads that fail. A name taken is a
// usable file name, and the inspection names the very file the decryptor's own pass would write.
//
// Input: a byte n, a byte choosing the file's shape, two bytes of size, the stub's first four bytes, then n
// bytes of the file's name (cut at a zero byte) and the name block up to its first zero byte (padded with
// zero bytes to its full size). The file lies in "/d/"; the rest of its stub reads as zero bytes.
#include "cipher_params.h"
#include "encrypted_files.h"
#include "files/path_limits.h"
#include "memory_file_ops.h"
#include "name_choice.h"
#include "names.h"
#include "unseal_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using ktf_fuzz::Check;
using namespace ktf::cli;

namespace {

constexpr char kFolder[] = "/d/";

bool Usable(const std::string& name)
{
    return ktf::unseal::IsSafeFileName(ktf::PlatformNameRules(), name.c_str(), name.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8 || size > 2048)
        return 0;
    const size_t nameBytes = std::min<size_t>(data[0], size - 8);
    const uint8_t shape = data[1];
    const int64_t sizeValue = data[2] | (data[3] << 8);
    std::string name(reinterpret_cast<const char*>(data) + 8, nameBytes);
    name = name.substr(0, name.find('\0'));
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return 0;
    const std::string path = kFolder + name;

    // The name alone: its kind, and for a plain encrypted file the name it restores to.
    const NameKind kind = KindOfName(name);
    if (kind.kind == EncryptedKind::Plain) {
        std::string restored, error;
        if (RestoredNameOf(name, restored, error))
            Check(Usable(restored));
        else
            Check(!error.empty());
    }
    if (kind.kind == EncryptedKind::Sealed)
        Check(kind.level == '4');
    else if (kind.kind != EncryptedKind::None)
        Check(kind.level == name[name.size() - (kind.kind == EncryptedKind::SelfExtracting ? 5 : 1)]);

    // The file: the stub's first bytes, zero bytes, the name block, and a payload of the given size; or
    // cut short in the stub or the block; or with reads that fail from a point in the block.
    const uint8_t* at = data + 8 + nameBytes;
    const size_t left = size - 8 - nameBytes;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(at, 0, left));
    std::vector<uint8_t> block(at, zero != nullptr ? zero + 1 : at + left);
    block.resize(static_cast<size_t>(ktf::kNameBlockSize), 0);

    ktf_fuzz::MemoryFileOps files(kFolder);
    ktf_fuzz::MemoryFile& own = files.files[path];
    own.head.assign(data + 4, data + 8);
    own.dataAt = ktf::kStubSize;
    own.data = block;
    bool whole = true;
    switch (shape % 4) {
    case 0:
        own.data.resize(own.data.size() + static_cast<size_t>(sizeValue), 'p');
        break;
    case 1: // ends inside the block
        own.data.resize(static_cast<size_t>(sizeValue) % block.size());
        whole = false;
        break;
    case 2: // ends inside the stub
        own.data.clear();
        own.dataAt = std::max<int64_t>(4, sizeValue);
        whole = false;
        break;
    default:
        own.data.resize(own.data.size() + static_cast<size_t>(sizeValue), 'p');
        files.readFailsFrom = ktf::kStubSize + sizeValue % ktf::kNameBlockSize;
        whole = false;
        break;
    }
    const int64_t fileSize = own.Size();

    SelfExtractingFile sfx;
    std::string error;
    const bool inspected = InspectSelfExtracting(files, path, name, sfx, error);
    Check(files.AllClosed());
    if (!inspected) {
        Check(!error.empty());
    } else {
        Check(fileSize >= ktf::kPayloadOffset && Usable(sfx.restored));
        Check(sfx.payloadBytes == static_cast<uint64_t>(fileSize - ktf::kPayloadOffset));
        const uint8_t* head = own.head.data();
        const StubSystem system = head[0] == 'M' && head[1] == 'Z' ? StubSystem::Windows
                                  : std::memcmp(head,
                                                "\x7F"
                                                "ELF",
                                                4) == 0
                                      ? StubSystem::Linux
                                      : StubSystem::Unknown;
        Check(sfx.system == system);
    }

    // The decryptor's own look at the same file: what ktf names is what the pass would write.
    const ktf::unseal::SfxDescription description = ktf::unseal::DescribeSelfExtracting(files, path.c_str());
    Check(files.AllClosed());
    if (inspected && description.problem != ktf::unseal::PassOutcome::WriteFailed) {
        Check(description.problem == ktf::unseal::PassOutcome::Restored);
        Check(description.restoredPath == kFolder + sfx.restored);
        Check(sfx.fromFileName == (description.nameSource != ktf::unseal::NameSource::Block));
        Check(description.payloadBytes == static_cast<int64_t>(sfx.payloadBytes));
    }
    if (!inspected && whole && fileSize >= ktf::kPayloadOffset)
        Check(description.problem == ktf::unseal::PassOutcome::NoUsableName);
    if (kind.kind == EncryptedKind::SelfExtracting)
        Check(description.level == kind.level);
    return 0;
}
