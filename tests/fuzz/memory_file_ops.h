// Files held in memory for the fuzzers, behind the file layer's interface: no fuzzer touches the real file
// system. A file is its first bytes, zero bytes up to a given offset (a stub of any size costs nothing),
// then its data. Failures can be set per run; every path created, renamed or removed must lie directly in
// the one folder the fuzzer allows, else the run aborts.
#pragma once

#include "files/file_ops.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ktf_fuzz {

// Aborts the fuzzer, so that libFuzzer keeps the input, when a property does not hold.
void Check(bool holds);

struct MemoryFile {
    std::vector<uint8_t> head; // bytes at offset 0
    int64_t dataAt = 0;        // offset of data, not below the head's end; bytes between them read as zero
    std::vector<uint8_t> data;

    int64_t Size() const;
    uint8_t At(int64_t offset) const;
};

class MemoryFileOps final : public ktf::FileOps {
public:
    explicit MemoryFileOps(std::string folder) : folder_(std::move(folder)) {}

    std::map<std::string, MemoryFile> files;

    // Failures of this run.
    int64_t readFailsFrom = -1; // a read that would reach this offset of any file fails, if not negative
    bool createFails = false;
    bool writeFails = false;
    bool closeFails = false; // closing a file being written reports an error
    bool replaceFails = false;

    ktf::FileHandle OpenRead(const char* path, ktf::FileInfo& info) override;
    bool Seek(ktf::FileHandle file, int64_t offset) override;
    ktf::FileHandle CreateNew(const char* path, bool executable, bool& alreadyExists) override;
    int64_t Read(ktf::FileHandle file, void* data, size_t size) override;
    bool Write(ktf::FileHandle file, const void* data, size_t size) override;
    bool Sync(ktf::FileHandle) override { return true; }
    bool Close(ktf::FileHandle file) override;
    bool SetPermissions(ktf::FileHandle, int32_t) override { return true; }
    bool SetTimes(const char* path, const ktf::FileInfo&) override { return files.count(path) != 0; }
    bool Replace(const char* from, const char* to) override;
    bool Remove(const char* path) override;
    ktf::PathKind KindOf(const char* path) override;

    bool AllClosed() const { return open_.empty(); }

private:
    struct OpenFile {
        std::string path;
        int64_t position = 0;
        bool writing = false;
    };

    ktf::FileHandle Open(OpenFile file);
    // Directly in the folder: the folder's text, then a name without separator that is not "." or "..".
    void CheckInFolder(const std::string& path) const;

    std::string folder_;
    std::map<ktf::FileHandle, OpenFile> open_;
    ktf::FileHandle next_ = 3;
};

} // namespace ktf_fuzz
