// Test helper: the platform's file operations with failures and sizes set by the test, for the failures
// real files rarely show (close, sync, times, rename, a read error partway) and sizes too large to write.
// Staged outputs are always named temporary files here (the file layer's portable way).
#pragma once

#include "files/file_ops.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace ktf_test {

// Files are told apart by their name without folder.
class ScriptedFileOps final : public ktf::FileOps {
public:
    std::string sourceName;       // the file whose reads and reported size are scripted
    int64_t reportedSize = -1;    // size reported for it, if not negative
    int64_t readFailsAfter = -1;  // bytes of it readable before a read error, if not negative
    int64_t writeFailsAfter = -1; // bytes writable to outputs before a write error, if not negative
    std::string stubReadFails;    // a file whose first read fails
    bool closeFails = false;      // closing a file being written fails
    bool syncFails = false;
    bool setTimesFails = false;
    bool replaceFails = false;
    bool removeSourceFails = false;

    void ClearScript();

    ktf::FileHandle OpenRead(const char* path, ktf::FileInfo& info) override;
    bool Seek(ktf::FileHandle file, int64_t offset) override { return real_.Seek(file, offset); }
    ktf::FileHandle CreateNew(const char* path, bool executable, bool& exists) override;
    int64_t Read(ktf::FileHandle file, void* data, size_t size) override;
    bool Write(ktf::FileHandle file, const void* data, size_t size) override;
    bool Sync(ktf::FileHandle file) override { return !syncFails && real_.Sync(file); }
    bool Close(ktf::FileHandle file) override;
    bool SetPermissions(ktf::FileHandle file, int32_t permissions) override
    {
        return real_.SetPermissions(file, permissions);
    }
    bool SetTimes(const char* path, const ktf::FileInfo& times) override
    {
        return !setTimesFails && real_.SetTimes(path, times);
    }
    bool Replace(const char* from, const char* to) override { return !replaceFails && real_.Replace(from, to); }
    bool Remove(const char* path) override;
    ktf::PathKind KindOf(const char* path) override { return real_.KindOf(path); }
    bool RenameNew(const char* from, const char* to, bool& existed) override
    {
        existed = false;
        return !replaceFails && real_.RenameNew(from, to, existed);
    }
    bool IdentityOf(const char* path, ktf::FileIdentity& identity) override { return real_.IdentityOf(path, identity); }

private:
    ktf::FileOps& real_ = ktf::PlatformFileOps();
    std::map<ktf::FileHandle, std::pair<std::string, int64_t>> reading_; // name and bytes read so far
    std::set<ktf::FileHandle> writing_;
    int64_t written_ = 0; // to every output since the script was cleared
};

} // namespace ktf_test
