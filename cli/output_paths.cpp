/*
 * Works out where outputs go. ResolveOutputTarget turns -o into a folder, a single file or
 * nothing, once for the whole invocation. PredictedOutput then tells, for each input, the path its
 * output will take, or false when that cannot be known beforehand.
 */
#include "output_paths.h"

#include "encrypted_files.h"
#include "names.h"
#include "platform.h"

namespace ktf::cli {

bool ResolveOutputTarget(const Invocation& invocation, size_t inputCount, OutputTarget& target, std::string& error)
{
    target = {};
    // Without -o both fields stay empty and each output goes beside its input.
    if (invocation.output.empty())
        return true;
    const std::string output = NativePath(invocation.output);
    if (Examine(output).target == EntryKind::Folder) {
        // Joining an empty name gives the folder with a trailing separator, so names are later
        // appended to it directly.
        target.folder = JoinPath(output, "");
        return true;
    }
    if (invocation.recursive || inputCount != 1) {
        error = invocation.output + ": is no folder; -o names a file only for a single input";
        return false;
    }
    target.file = output;
    return true;
}

bool PredictedOutput(const Invocation& invocation, const OutputTarget& target, const InputFile& input,
                     std::string& path)
{
    const std::string native = NativePath(input.path);
    const int separator = LastSeparator(PlatformNameRules(), native.c_str(), native.size());
    const std::string name = native.substr(static_cast<size_t>(separator + 1));
    std::string outputName, error;
    // A sealed file's output name is random (encryption) or inside the file (decryption): only -o tells it.
    const bool sealed = invocation.command == Command::Encrypt ? invocation.level == sealed::kLevelSealed
                                                               : KindOfName(name).kind == EncryptedKind::Sealed;
    // Without a -o file a sealed output's path is unknown, so there is nothing to predict.
    if (sealed && target.file.empty())
        return false;
    if (sealed) {
        path = target.file;
        return true;
    }
    if (invocation.command == Command::Encrypt) {
        if (!EncryptedNameOf(native, invocation.level, invocation.selfExtracting, outputName))
            return false;
    } else {
        const NameKind kind = KindOfName(name);
        SelfExtractingFile file;
        if (kind.kind == EncryptedKind::Plain && !RestoredNameOf(name, outputName, error))
            return false;
        if (kind.kind == EncryptedKind::SelfExtracting) {
            // A self-extracting file's restored name is read from the file itself.
            if (!InspectSelfExtracting(native, name, file, error))
                return false;
            outputName = file.restored;
        }
        if (kind.kind == EncryptedKind::None)
            return false;
    }
    if (!target.file.empty())
        path = target.file;
    else
        path =
            (target.folder.empty() ? native.substr(0, static_cast<size_t>(separator + 1)) : target.folder) + outputName;
    return true;
}

} // namespace ktf::cli
