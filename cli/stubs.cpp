#include "stubs.h"

#include "ktf_config.h"
#include "ktfengine.h"
#include "platform.h"

namespace ktf::cli {

std::string StubPath(StubKind kind)
{
    const std::string folder = kind == StubKind::Windows ? KTF_STUB_FOLDER_WINDOWS : KTF_STUB_FOLDER_LINUX;
    return NativePath(ProgramFolder() + (folder.empty() ? folder : folder + "/") + KTF_STUB_FILE_NAME);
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
