/*
 * Passes every call to the platform's file operations, then bends the result by the test's script.
 * OpenRead records each handle's file name and byte count, which Read uses to fail or cut reads of
 * the scripted source. CreateNew marks handles as outputs, which Close uses to fail only their
 * closes. Set the script after ClearScript.
 */
#include "scripted_file_ops.h"

#include <algorithm>
#include <filesystem>

namespace ktf_test {

namespace fs = std::filesystem;

void ScriptedFileOps::ClearScript()
{
    sourceName.clear();
    stubReadFails.clear();
    // Negative values turn each size and failure limit off.
    reportedSize = readFailsAfter = writeFailsAfter = -1;
    written_ = 0;
    closeFails = syncFails = setTimesFails = replaceFails = removeSourceFails = false;
}

ktf::FileHandle ScriptedFileOps::OpenRead(const char* path, ktf::FileInfo& info)
{
    const ktf::FileHandle file = real_.OpenRead(path, info);
    if (file != ktf::kNoFile) {
        const std::string name = fs::path(path).filename().string();
        reading_[file] = {name, 0};
        if (name == sourceName && reportedSize >= 0)
            info.size = reportedSize;
    }
    return file;
}

ktf::FileHandle ScriptedFileOps::CreateNew(const char* path, bool executable, bool& exists)
{
    const ktf::FileHandle file = real_.CreateNew(path, executable, exists);
    writing_.insert(file);
    return file;
}

int64_t ScriptedFileOps::Read(ktf::FileHandle file, void* data, size_t size)
{
    auto& [name, done] = reading_[file];
    if (name == stubReadFails)
        return -1;
    if (name == sourceName && readFailsAfter >= 0) {
        if (done >= readFailsAfter)
            return -1;
        // With readFailsAfter 100 and 60 already read, a 64-byte request reads at most 40, and the
        // next read returns -1.
        size = std::min<size_t>(size, static_cast<size_t>(readFailsAfter - done));
    }
    const int64_t n = real_.Read(file, data, size);
    done += n > 0 ? n : 0;
    return n;
}

bool ScriptedFileOps::Write(ktf::FileHandle file, const void* data, size_t size)
{
    // A write crossing the limit fails whole, writing and counting none of its bytes.
    if (writeFailsAfter >= 0 && written_ + static_cast<int64_t>(size) > writeFailsAfter)
        return false;
    written_ += static_cast<int64_t>(size);
    return real_.Write(file, data, size);
}

bool ScriptedFileOps::Close(ktf::FileHandle file)
{
    const bool closed = real_.Close(file);
    const bool wasWriting = writing_.erase(file) > 0;
    reading_.erase(file);
    // The real close always runs first, so the handle is released even when failure is reported.
    return closed && !(closeFails && wasWriting);
}

bool ScriptedFileOps::Remove(const char* path)
{
    if (removeSourceFails && fs::path(path).filename() == sourceName)
        return false;
    return real_.Remove(path);
}

} // namespace ktf_test
