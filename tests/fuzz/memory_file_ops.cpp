/*
 * Keeps files in memory behind the file layer's interface: files maps each path to a head, a zero
 * gap and a data tail, and open_ maps each handle to a path, a position and a mode. OpenRead and
 * CreateNew hand out handles through Open. Read walks positions through At, Write appends to the
 * head, and Close drops the handle. The failure fields make reads, creates, writes, closes and
 * replaces fail on demand, and every created, renamed or removed path passes CheckInFolder first.
 */
#include "memory_file_ops.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ktf_fuzz {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

int64_t MemoryFile::Size() const
{
    // For example, a 10-byte head, dataAt 100 and 5 data bytes give a size of 105.
    return std::max(static_cast<int64_t>(head.size()), dataAt + static_cast<int64_t>(data.size()));
}

uint8_t MemoryFile::At(int64_t offset) const
{
    if (offset < static_cast<int64_t>(head.size()))
        return head[static_cast<size_t>(offset)];
    // With that file, offset 50 reads 0 and offset 102 reads data[2].
    return offset < dataAt ? 0 : data[static_cast<size_t>(offset - dataAt)];
}

ktf::FileHandle MemoryFileOps::OpenRead(const char* path, ktf::FileInfo& info)
{
    const auto found = files.find(path);
    if (found == files.end())
        return ktf::kNoFile;
    info.size = found->second.Size();
    info.permissions = 0755;
    return Open({path, 0, false});
}

bool MemoryFileOps::Seek(ktf::FileHandle file, int64_t offset)
{
    open_.at(file).position = offset;
    return offset >= 0;
}

ktf::FileHandle MemoryFileOps::CreateNew(const char* path, bool, bool& alreadyExists)
{
    CheckInFolder(path);
    // A duplicate is reported even when createFails is also set.
    alreadyExists = files.count(path) != 0;
    if (alreadyExists || createFails)
        return ktf::kNoFile;
    files[path] = {};
    return Open({path, 0, true});
}

int64_t MemoryFileOps::Read(ktf::FileHandle file, void* data, size_t size)
{
    OpenFile& f = open_.at(file);
    Check(!f.writing);
    const MemoryFile& m = files.at(f.path);
    const int64_t end = std::min(m.Size(), f.position + static_cast<int64_t>(size));
    // With readFailsFrom 100, a 20-byte read from position 90 fails whole and leaves the position
    // unmoved.
    if (readFailsFrom >= 0 && end > readFailsFrom)
        return -1;
    auto* out = static_cast<uint8_t*>(data);
    int64_t n = 0;
    for (; f.position < end; ++f.position)
        out[n++] = m.At(f.position);
    return n;
}

bool MemoryFileOps::Write(ktf::FileHandle file, const void* data, size_t size)
{
    OpenFile& f = open_.at(file);
    Check(f.writing);
    if (writeFails)
        return false;
    const auto* in = static_cast<const uint8_t*>(data);
    // Writes ignore the position and always append to the head.
    std::vector<uint8_t>& bytes = files.at(f.path).head;
    bytes.insert(bytes.end(), in, in + size);
    return true;
}

bool MemoryFileOps::Close(ktf::FileHandle file)
{
    const auto found = open_.find(file);
    Check(found != open_.end());
    const bool writing = found->second.writing;
    open_.erase(found);
    // The handle is gone even when closeFails reports an error.
    return !(writing && closeFails);
}

bool MemoryFileOps::Replace(const char* from, const char* to)
{
    CheckInFolder(from);
    CheckInFolder(to);
    const auto found = files.find(from);
    if (replaceFails || found == files.end())
        return false;
    MemoryFile moved = std::move(found->second);
    files.erase(found);
    // An existing target is overwritten.
    files[to] = std::move(moved);
    return true;
}

bool MemoryFileOps::Remove(const char* path)
{
    CheckInFolder(path);
    return files.erase(path) == 1;
}

ktf::PathKind MemoryFileOps::KindOf(const char* path)
{
    return files.count(path) != 0 ? ktf::PathKind::RegularFile : ktf::PathKind::Absent;
}

ktf::FileHandle MemoryFileOps::Open(OpenFile file)
{
    open_[next_] = std::move(file);
    // Handles count up from 3 and are never reused.
    return next_++;
}

void MemoryFileOps::CheckInFolder(const std::string& path) const
{
    Check(path.compare(0, folder_.size(), folder_) == 0);
    const std::string name = path.substr(folder_.size());
    Check(!name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos);
}

} // namespace ktf_fuzz
