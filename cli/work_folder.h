// A private folder beside an input in which a job runs. The input is reached through a link of the same
// name inside it, so the engine and the decryptor write their output there, and the finished output is
// then moved beside the input by a rename that fails if a file of that name has appeared meanwhile: an
// existing file is never replaced unless asked for. The folder is only for its owner, and whatever is
// left in it, a half-written output included, goes with it. One implementation per platform.
#pragma once

#include <cstdint>
#include <string>

namespace ktf::cli {

class WorkFolder {
public:
    WorkFolder() = default;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() { Remove(); }

    // Creates the folder inside folder (empty, or ending in a separator); false with the cause.
    bool Create(const std::string& folder, std::string& error);
    // Makes name inside the work folder lead to the input; false when the file system cannot link.
    bool LinkInput(const std::string& inputPath, const std::string& name);
    // The path of name inside the work folder, as short as the system allows.
    std::string PathOf(const std::string& name) const;
    // Renames name out of the work folder onto finalPath. Without replace a file of that name is never
    // replaced: the move fails and existed is set. False with the cause.
    bool MoveOut(const std::string& name, const std::string& finalPath, bool replace, bool& existed,
                 std::string& error);
    // Deletes everything inside, then the folder itself.
    void Remove();

private:
    std::string path_; // ends in a separator; empty when there is no folder
    intptr_t handle_ = -1;
};

} // namespace ktf::cli
