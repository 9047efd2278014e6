#include "unseal_pass.h"

#include "cipher_params.h"
#include "files/block_passage.h"
#include "files/staged_output.h"
#include "format.h"
#include "progress.h"

#include <cstring>
#include <memory>

namespace ktf::unseal {
namespace {

// Reads the block text: the bytes from the name block offset up to the first zero byte, at most 256.
// Returns false when the file ended (or failed) before a zero byte or the block's end.
bool ReadNameBlock(FileOps& files, FileHandle own, NameBlockText& block)
{
    block = NameBlockText{};
    if (!files.Seek(own, kStubSize))
        return false;
    size_t got = 0;
    while (got < sizeof block.bytes) {
        const int64_t n = files.Read(own, block.bytes + got, sizeof block.bytes - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    const void* zero = std::memchr(block.bytes, 0, got);
    if (zero != nullptr) {
        block.length = static_cast<size_t>(static_cast<const char*>(zero) - block.bytes);
        block.terminated = true;
        return true;
    }
    block.length = got;
    return got == sizeof block.bytes; // a full block without a zero byte is read, but matches no ending
}

struct OwnFile {
    FileOps& files;
    FileHandle handle = kNoFile;
    ~OwnFile()
    {
        if (handle != kNoFile)
            files.Close(handle);
    }
};

PassOutcome DecryptPayload(FileOps& files, FileHandle own, int64_t ownSize, StagedOutput& output, const KeyText& theory,
                           const KeyText& keyword, PassReport& report, PercentCallback onPercent, void* context)
{
    // The transform's tables and the passage's block are large: never on the stack.
    auto transform = std::make_unique_for_overwrite<PayloadTransform>();
    transform->Begin(theory, keyword, report.level);
    if (!files.Seek(own, kPayloadOffset))
        return PassOutcome::ReadFailed;
    auto passage = std::make_unique<BlockPassage>(files, output);
    passage->Attach(own);
    const auto decrypt = [&transform](uint8_t* data, size_t size) { transform->Decrypt(data, size); };
    for (;;) {
        size_t carried = 0;
        const BlockPassage::Stop stop = passage->Carry(kBlockBytes, carried, decrypt);
        if (carried > 0) {
            report.payloadBytes += carried;
            report.percent = PercentDone(static_cast<uint64_t>(kPayloadOffset) + report.payloadBytes,
                                         static_cast<uint64_t>(ownSize));
            if (onPercent != nullptr && !onPercent(report.percent, context))
                return PassOutcome::Cancelled;
        }
        switch (stop) {
        case BlockPassage::Stop::Limit:
            break;
        case BlockPassage::Stop::End:
            return passage->PassOn() ? PassOutcome::Restored : PassOutcome::WriteFailed;
        case BlockPassage::Stop::ReadError:
            return PassOutcome::ReadFailed;
        case BlockPassage::Stop::WriteError:
            return PassOutcome::WriteFailed;
        }
    }
}

// The own file opened and its restored name chosen: what decrypting and describing it both start from.
struct OpenedSfx {
    char level = 0;
    NameSource nameSource = NameSource::None;
    size_t folderLength = 0;
    char restoredPath[kWorkPathBytes] = {};
    FileInfo info;
};

PassOutcome OpenSfx(FileOps& files, const char* ownPath, OwnFile& own, OpenedSfx& sfx)
{
    const size_t ownLength = ownPath != nullptr ? BoundedLength(ownPath, kWorkPathBytes - 1) : kWorkPathBytes;
    if (ownLength == 0 || ownLength >= kWorkPathBytes)
        return PassOutcome::OwnFileUnreadable;
    // The own name ends in the level extension and ".exe": the level code stands five bytes before the end.
    sfx.level = ownLength >= 5 ? ownPath[ownLength - 5] : '\0';

    own.handle = files.OpenRead(ownPath, sfx.info);
    if (own.handle == kNoFile)
        return PassOutcome::OwnFileUnreadable;
    // Every self-extracting file holds the whole name block, even with no payload after it: one that ends
    // inside the block was cut short, even where the name and its zero byte survived.
    if (sfx.info.size < kPayloadOffset)
        return PassOutcome::ReadFailed;

    NameBlockText block;
    if (!ReadNameBlock(files, own.handle, block))
        return PassOutcome::ReadFailed;

    // The restored file goes into the own file's folder, whatever the length of its name: the folder is
    // found in the whole own path, never in the path less 8 bytes, which can cut into the folder's name.
    const NameRules& rules = PlatformNameRules();
    const size_t nameStart = static_cast<size_t>(LastSeparator(rules, ownPath, ownLength) + 1);
    const ChosenName name = ChooseRestoredName(rules, block, ownPath + nameStart, ownLength - nameStart);
    sfx.nameSource = name.source;
    if (name.source == NameSource::None)
        return PassOutcome::NoUsableName;
    if (nameStart + name.length >= sizeof sfx.restoredPath)
        return PassOutcome::WriteFailed;
    std::memcpy(sfx.restoredPath, ownPath, nameStart);
    std::memcpy(sfx.restoredPath + nameStart, name.name, name.length + 1);
    sfx.folderLength = nameStart;
    return PassOutcome::Restored;
}

PassOutcome RunPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                    PassReport& report, PercentCallback onPercent, void* context, PassCommit commit)
{
    OwnFile own{files};
    OpenedSfx sfx;
    const PassOutcome opened = OpenSfx(files, ownPath, own, sfx);
    report.level = sfx.level;
    report.nameSource = sfx.nameSource;
    report.ownIdentity = sfx.info.identity;
    std::memcpy(report.restoredPath, sfx.restoredPath, sizeof report.restoredPath);
    if (opened != PassOutcome::Restored)
        return opened;

    StagedOutput output(files);
    const bool elsewhere = commit.outputPath != nullptr && commit.outputPath[0] != '\0';
    const char* outputPath = elsewhere ? commit.outputPath : report.restoredPath;
    const size_t folderLength =
        elsewhere
            ? static_cast<size_t>(
                  LastSeparator(PlatformNameRules(), outputPath, BoundedLength(outputPath, kWorkPathBytes - 1)) + 1)
            : sfx.folderLength;
    if (!output.Create(outputPath, folderLength, false))
        return PassOutcome::WriteFailed;
    const PassOutcome outcome =
        DecryptPayload(files, own.handle, sfx.info.size, output, theory, keyword, report, onPercent, context);
    if (outcome != PassOutcome::Restored)
        return outcome;
    // The content is what matters: times that cannot be set do not undo a restored file. The file gets the
    // own file's permission bits, without execute: it is the data the program carried.
    CommitOptions options;
    options.timesOptional = true;
    options.permissions = DataPermissions(sfx.info.permissions);
    options.replace = commit.replace;
    options.durable = commit.durable;
    const CommitResult committed = output.Commit(sfx.info, options);
    report.nameTaken = committed == CommitResult::NameTaken;
    return committed == CommitResult::Done ? PassOutcome::Restored : PassOutcome::WriteFailed;
}

} // namespace

PassReport RunUnsealPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent, void* context, PassCommit commit)
{
    PassReport report;
    report.outcome = RunPass(files, ownPath, theory, keyword, report, onPercent, context, commit);
    report.percent = 100;
    return report;
}

PassReport RunUnsealPass(FileOps& files, const char* ownPath, const KeyText& theory, const KeyText& keyword,
                         PercentCallback onPercent, void* context)
{
    return RunUnsealPass(files, ownPath, theory, keyword, onPercent, context, PassCommit{});
}

PassReport RunUnsealPass(const char* ownPath, const KeyText& theory, const KeyText& keyword, PercentCallback onPercent,
                         void* context)
{
    return RunUnsealPass(PlatformFileOps(), ownPath, theory, keyword, onPercent, context);
}

SfxDescription DescribeSelfExtracting(FileOps& files, const char* ownPath)
{
    SfxDescription description;
    OwnFile own{files};
    OpenedSfx sfx;
    description.problem = OpenSfx(files, ownPath, own, sfx);
    description.level = sfx.level;
    description.nameSource = sfx.nameSource;
    std::memcpy(description.restoredPath, sfx.restoredPath, sizeof description.restoredPath);
    if (sfx.info.size > kPayloadOffset)
        description.payloadBytes = sfx.info.size - kPayloadOffset;
    return description;
}

} // namespace ktf::unseal
