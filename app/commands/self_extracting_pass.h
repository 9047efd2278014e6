// Self-extracting files of levels 1 to 3 decoded in the application, without running them: the decryptor's
// own pass (the code the stub and ktf run), reading the name block and payload from the file.
#pragma once

#include <QString>

#include <functional>

namespace keytwine {

// The name the file's content is restored under, read from its name block without keys (the name the
// decryptor would choose); empty when the file cannot be read or names no usable file.
QString SelfExtractingRestoredName(const QString& path);

enum class PassResult {
    Restored,
    Unreadable,   // the file cannot be opened
    CutShort,     // it ends inside its name block, or a read failed
    NoUsableName, // it names no file that can be restored in its folder
    NameTaken,    // a file (or another item) already has the restored name: it is never replaced
    WriteFailed,  // the restored file could not be written; nothing of it is left
};

struct PassRun {
    PassResult result = PassResult::Unreadable;
    QString restoredPath; // where the content went, or would have gone
};

// Restores the content of the self-extracting file at path into its folder with the two keys, on a thread
// of its own while the window's events run; percent(done) is called on the calling thread about once a
// frame. A file of the restored name is never replaced.
PassRun RunSelfExtractingPass(const QString& path, const QString& theoryPassword, const QString& keyword,
                              const std::function<void(int percent)>& percent);

} // namespace keytwine
