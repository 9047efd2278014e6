// Fuzzes the decryptor's whole pass over an arbitrary own path and own file, on file operations held in
// memory: the pass may fail, but it must never create, rename or remove a file outside the own file's
// folder, and must never leave a temporary file behind.
//
// Input: one byte n, then n bytes of own path (cut at a zero byte; "/" is put in front of a relative one),
// then the own file's bytes from the name block on. The stub before them reads as zero bytes.
#include "cipher_params.h"
#include "files/file_ops.h"
#include "keys.h"
#include "unseal_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

struct MemoryFile {
    int64_t zeroPrefix = 0; // bytes before data that read as zero
    std::vector<uint8_t> data;
    int64_t Size() const { return zeroPrefix + static_cast<int64_t>(data.size()); }
};

struct OpenFile {
    std::string path;
    int64_t position = 0;
    bool writing = false;
};

// Files by path in memory; every path that is created, replaced or removed must lie directly in folder.
class MemoryFileOps final : public ktf::FileOps {
public:
    explicit MemoryFileOps(std::string folder) : folder_(std::move(folder)) {}

    std::map<std::string, MemoryFile> files;

    ktf::FileHandle OpenRead(const char* path, ktf::FileInfo& info) override
    {
        const auto found = files.find(path);
        if (found == files.end())
            return ktf::kNoFile;
        info.size = found->second.Size();
        info.permissions = 0755;
        return Open({path, 0, false});
    }

    bool Seek(ktf::FileHandle file, int64_t offset) override
    {
        open_.at(file).position = offset;
        return offset >= 0;
    }

    ktf::FileHandle CreateNew(const char* path, bool, bool& alreadyExists) override
    {
        CheckInFolder(path);
        alreadyExists = files.count(path) != 0;
        if (alreadyExists)
            return ktf::kNoFile;
        files[path] = {};
        return Open({path, 0, true});
    }

    int64_t Read(ktf::FileHandle file, void* data, size_t size) override
    {
        OpenFile& f = open_.at(file);
        const MemoryFile& m = files.at(f.path);
        int64_t n = 0;
        auto* out = static_cast<uint8_t*>(data);
        while (static_cast<size_t>(n) < size && f.position < m.Size()) {
            out[n++] = f.position < m.zeroPrefix ? 0 : m.data[static_cast<size_t>(f.position - m.zeroPrefix)];
            ++f.position;
        }
        return n;
    }

    bool Write(ktf::FileHandle file, const void* data, size_t size) override
    {
        OpenFile& f = open_.at(file);
        Check(f.writing);
        const auto* in = static_cast<const uint8_t*>(data);
        files.at(f.path).data.insert(files.at(f.path).data.end(), in, in + size);
        return true;
    }

    bool Sync(ktf::FileHandle) override { return true; }
    bool Close(ktf::FileHandle file) override { return open_.erase(file) == 1; }
    bool SetPermissions(ktf::FileHandle, int32_t) override { return true; }
    bool SetTimes(const char* path, const ktf::FileInfo&) override { return files.count(path) != 0; }

    bool Replace(const char* from, const char* to) override
    {
        CheckInFolder(from);
        CheckInFolder(to);
        const auto found = files.find(from);
        if (found == files.end())
            return false;
        MemoryFile moved = std::move(found->second);
        files.erase(found);
        files[to] = std::move(moved);
        return true;
    }

    bool Remove(const char* path) override
    {
        CheckInFolder(path);
        return files.erase(path) == 1;
    }

    ktf::PathKind KindOf(const char* path) override
    {
        return files.count(path) != 0 ? ktf::PathKind::RegularFile : ktf::PathKind::Absent;
    }

    bool AllClosed() const { return open_.empty(); }

private:
    ktf::FileHandle Open(OpenFile file)
    {
        open_[next_] = std::move(file);
        return next_++;
    }

    // Directly in the folder: the folder's text, then a name without separator that is not "." or "..".
    void CheckInFolder(const std::string& path) const
    {
        Check(path.compare(0, folder_.size(), folder_) == 0);
        const std::string name = path.substr(folder_.size());
        Check(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos);
    }

    std::string folder_;
    std::map<ktf::FileHandle, OpenFile> open_;
    ktf::FileHandle next_ = 3;
};

ktf::KeyText Key(const char* text)
{
    ktf::KeyText key;
    key.Assign(text);
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 8192)
        return 0;
    const size_t pathBytes = std::min<size_t>(data[0], size - 1);
    std::string ownPath(reinterpret_cast<const char*>(data) + 1, pathBytes);
    ownPath = ownPath.substr(0, ownPath.find('\0'));
    if (ownPath.empty() || ownPath[0] != '/')
        ownPath.insert(0, "/");
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);

    MemoryFileOps files(folder);
    MemoryFile& own = files.files[ownPath];
    own.zeroPrefix = ktf::kStubSize;
    own.data.assign(data + 1 + pathBytes, data + size);
    const std::vector<uint8_t> ownBytes = own.data;

    const ktf::unseal::PassReport report = ktf::unseal::RunUnsealPass(files, ownPath.c_str(), Key("pw"), Key("kw"));

    Check(files.AllClosed());
    Check(report.percent == 100);
    // The own file is untouched unless the pass restored a file under its very name.
    const std::string restored = report.restoredPath;
    const bool restoredOverOwn = report.outcome == ktf::unseal::PassOutcome::Restored && restored == ownPath;
    if (!restoredOverOwn)
        Check(files.files.count(ownPath) == 1 && files.files.at(ownPath).data == ownBytes);
    // Nothing else is left but the restored file, in the own folder, when the pass says it restored one.
    for (const auto& [path, file] : files.files) {
        if (path == ownPath)
            continue;
        Check(report.outcome == ktf::unseal::PassOutcome::Restored && path == restored);
        Check(path.compare(0, folder.size(), folder) == 0 && path.find('/', folder.size()) == std::string::npos);
    }
    return 0;
}
