#include "source_erasure.h"

namespace ktf {

Erasure EraseReadFile(FileOps& files, const char* path, const FileIdentity& read)
{
    switch (files.KindOf(path)) {
    case PathKind::SymbolicLink:
        return Erasure::KeptLink;
    case PathKind::RegularFile:
        break;
    case PathKind::Absent:
    case PathKind::Other:
        return Erasure::KeptChanged;
    }
    // Another file under the source's name (an editor's save, a rename over it) was never read: it stays.
    FileIdentity now;
    if (!read.known || !files.IdentityOf(path, now) || !(now == read))
        return Erasure::KeptChanged;
    return files.Remove(path) ? Erasure::Erased : Erasure::KeptFailed;
}

} // namespace ktf
