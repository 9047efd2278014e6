/*
 * Gathers the files a command works on before any job runs, and later checks that a walked file is
 * still the one found. CollectInputs sorts each operand and hands folders to Walker only with -r.
 * The walker keeps a stack of WalkStep identities from the named folder down and gives each file a
 * copy of it. ConfirmWalked retraces that stack, opening each step relative to the one before and
 * comparing identities.
 */
#include "input_files.h"

#include "encrypted_files.h"
#include "format.h"
#include "platform.h"

namespace ktf::cli {
namespace {

// The identity is the volume and node pair, so a step records which entry was met, not only its
// name.
WalkStep StepOf(const std::string& name, const EntryStatus& status)
{
    return {name, status.volume, status.node};
}

// Compares identity only, not the name, so a different folder or file put under a walked name
// fails the check.
bool Matches(const WalkStep& step, const EntryStatus& status)
{
    return step.volume == status.volume && step.node == status.node;
}

// Closes a folder handle when it goes.
struct HeldFolder {
    FolderHandle handle = kNoFolder;
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { CloseFolder(handle); }
};

class Walker {
public:
    Walker(const Invocation& invocation, Console& console, int& failures)
        : invocation_(invocation), console_(console), failures_(failures)
    {
    }

    // The root's step has an empty name and the identity of the handle actually opened; steps_ is
    // reset here so each root starts its own chain.
    void WalkRoot(const std::string& root)
    {
        HeldFolder folder;
        EntryStatus status;
        std::string error;
        folder.handle = OpenFolder(NativePath(root), status, error);
        if (folder.handle == kNoFolder) {
            Failure(root + ": cannot be read: " + error);
            return;
        }
        root_ = root;
        steps_ = {StepOf({}, status)};
        Walk(folder.handle, root);
    }

    // A named file gets an empty root and no steps, which ConfirmWalked takes as nothing to check.
    void Add(const std::string& file) { files_.push_back({file, {}, {}}); }
    std::vector<InputFile> Files() { return std::move(files_); }

private:
    void Walk(FolderHandle folder, const std::string& path)
    {
        std::vector<std::string> names;
        std::string error;
        if (!ListFolderIn(folder, names, error)) {
            Failure(path + ": cannot be read: " + error);
            return;
        }
        for (const std::string& name : names) {
            const std::string entryPath = JoinPath(path, name);
            const EntryStatus status = ExamineIn(folder, name);
            if (status.kind == EntryKind::Folder) {
                HeldFolder inner;
                EntryStatus opened;
                // The step pushed carries the identity of the opened handle rather than
                // ExamineIn's, so it matches the folder that Walk then lists. A folder that cannot
                // be opened is counted, and its siblings are still walked.
                inner.handle = OpenFolderIn(folder, name, opened, error);
                if (inner.handle == kNoFolder) {
                    Failure(entryPath + ": cannot be read: " + error);
                    continue;
                }
                steps_.push_back(StepOf(name, opened));
                Walk(inner.handle, entryPath);
                steps_.pop_back();
            } else if (status.kind == EntryKind::File && Wanted(name)) {
                // Entries of any other kind, links among them, are neither walked nor taken. Each
                // file gets the chain so far plus its own step: for root/a/b/f the steps are root,
                // a, b and f.
                InputFile file{entryPath, root_, steps_};
                file.steps.push_back(StepOf(name, status));
                files_.push_back(std::move(file));
            }
        }
    }

    bool Wanted(const std::string& name) const
    {
        // Encrypt takes files whose level, read from the name, differs from the chosen one; other
        // commands take any name of an encrypted kind.
        if (invocation_.command == Command::Encrypt)
            return LevelOfFileName(name) != invocation_.level;
        return KindOfName(name).kind != EncryptedKind::None;
    }

    void Failure(const std::string& text)
    {
        console_.Error(text);
        ++failures_;
    }

    const Invocation& invocation_;
    Console& console_;
    int& failures_;
    std::string root_;
    std::vector<WalkStep> steps_;
    std::vector<InputFile> files_;
};

} // namespace

std::vector<InputFile> CollectInputs(const Invocation& invocation, Console& console, int& failures)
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
            walker.WalkRoot(operand);
        }
    }
    return walker.Files();
}

bool ConfirmWalked(const InputFile& input, std::string& error)
{
    if (input.steps.empty())
        return true;
    const std::string changed = "changed since its folder was walked, so it was left alone: ";
    HeldFolder folder;
    EntryStatus status;
    folder.handle = OpenFolder(NativePath(input.root), status, error);
    if (folder.handle == kNoFolder || !Matches(input.steps.front(), status)) {
        error = changed + input.root + (folder.handle == kNoFolder ? ": " + error : " is another folder now");
        return false;
    }
    std::string path = input.root;
    // Only the middle steps are folders to open: for steps root, a, b, f the loop opens a and then
    // b, and f is opened after the loop.
    for (size_t i = 1; i + 1 < input.steps.size(); ++i) {
        const WalkStep& step = input.steps[i];
        path = JoinPath(path, step.name);
        HeldFolder inner;
        inner.handle = OpenFolderIn(folder.handle, step.name, status, error);
        if (inner.handle == kNoFolder || !Matches(step, status)) {
            error = changed + path + (inner.handle == kNoFolder ? ": " + error : " is another folder now");
            return false;
        }
        // After the swap, folder holds the deeper handle and inner's destructor closes the one
        // above it.
        std::swap(folder.handle, inner.handle);
    }
    const WalkStep& file = input.steps.back();
    if (!OpenFileIn(folder.handle, file.name, status, error)) {
        error = changed + error;
        return false;
    }
    // A link under the file's name is reported as such; anything else of another kind or identity
    // counts as another file.
    if (status.kind != EntryKind::File || !Matches(file, status)) {
        error = changed + (status.kind == EntryKind::Link ? "a symbolic link" : "another file") + " has its name now";
        return false;
    }
    return true;
}

} // namespace ktf::cli
