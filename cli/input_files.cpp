#include "input_files.h"

#include "encrypted_files.h"
#include "format.h"
#include "platform.h"

namespace ktf::cli {
namespace {

class Walker {
public:
    Walker(const Invocation& invocation, Console& console, int& failures)
        : invocation_(invocation), console_(console), failures_(failures)
    {
    }

    void Walk(const std::string& folder)
    {
        std::vector<std::string> names;
        std::string error;
        if (!ListFolder(NativePath(folder), names, error)) {
            console_.Error(folder + ": cannot be read: " + error);
            ++failures_;
            return;
        }
        for (const std::string& name : names) {
            const std::string path = JoinPath(folder, name);
            const EntryStatus status = Examine(NativePath(path));
            if (status.kind == EntryKind::Folder)
                Walk(path);
            else if (status.kind == EntryKind::File && Wanted(name))
                files_.push_back(path);
        }
    }

    void Add(const std::string& file) { files_.push_back(file); }
    std::vector<std::string> Files() { return std::move(files_); }

private:
    bool Wanted(const std::string& name) const
    {
        if (invocation_.command == Command::Encrypt)
            return LevelOfName(name.c_str(), name.size()) != invocation_.level;
        return KindOfName(name).kind != EncryptedKind::None;
    }

    const Invocation& invocation_;
    Console& console_;
    int& failures_;
    std::vector<std::string> files_;
};

} // namespace

std::vector<std::string> CollectInputs(const Invocation& invocation, Console& console, int& failures)
{
    Walker walker(invocation, console, failures);
    for (const std::string& operand : invocation.files) {
        const EntryStatus status = Examine(NativePath(operand));
        if (status.kind == EntryKind::Missing) {
            console.Error(operand + ": " + status.error);
            ++failures;
        } else if (status.target != EntryKind::Folder) {
            walker.Add(operand); // its job tells what is wrong with it, if anything
        } else if (!invocation.recursive) {
            console.Error(operand + ": is a folder (-r walks folders)");
            ++failures;
        } else {
            walker.Walk(operand);
        }
    }
    return walker.Files();
}

} // namespace ktf::cli
