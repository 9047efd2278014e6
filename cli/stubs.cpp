#include "stubs.h"

#include "ktf_config.h"
#include "ktfengine.h"
#include "platform.h"

#include <utility>

namespace ktf::cli {

std::string StubPath(StubKind kind)
{
    // The usual place, as the build states it for the application too, then the platform's further ones.
    const std::string folder = kind == StubKind::Windows ? KTF_STUB_FOLDER_WINDOWS : KTF_STUB_FOLDER_LINUX;
    std::vector<std::string> places = {(folder.empty() ? folder : folder + "/") + KTF_STUB_FILE_NAME};
    for (std::string& place : FurtherStubPlaces(kind == StubKind::Windows))
        places.push_back(std::move(place));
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
