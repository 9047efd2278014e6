#include "stubs.h"

#include "ktf_config.h"
#include "platform.h"

namespace ktf::cli {

std::string StubPath(StubKind kind)
{
    const std::vector<std::string> places = StubsInProgramFolder(kind == StubKind::Windows);
    for (const std::string& place : places) {
        const std::string path = NativePath(ProgramFolder() + place);
        if (Examine(path).kind != EntryKind::Missing)
            return path;
    }
    return NativePath(ProgramFolder() + places.front()); // CheckStub tells it is missing
}

bool CheckStub(const std::string& path, std::string& error)
{
    const EntryStatus status = Examine(path);
    if (status.kind == EntryKind::Missing) {
        error = path + ": the self-extracting stub is missing: " + status.error;
        return false;
    }
    if (status.target != EntryKind::File || status.size != static_cast<uint64_t>(KTF_STUB_SIZE)) {
        error = path + ": not a self-extracting stub (a stub is a file of exactly " + std::to_string(KTF_STUB_SIZE) +
                " bytes)";
        return false;
    }
    if (!CanRead(path, error)) {
        error = path + ": the self-extracting stub cannot be read: " + error;
        return false;
    }
    return true;
}

} // namespace ktf::cli
