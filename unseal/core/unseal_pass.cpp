#include "unseal_pass.h"

#include "format.h"
#include "platform_files.h"
#include "progress.h"
#include "texts.h"

#include <cstring>
#include <memory>

namespace ktf::unseal {
namespace {

constexpr size_t kBlockBytes = size_t{1} << 18; // read, decrypted and written at a time; stays in cache

size_t BoundedLength(const char* text, size_t limit)
{
    size_t n = 0;
    while (n < limit && text[n] != '\0')
        ++n;
    return n;
}

// Reads the block text: the bytes from the name block offset up to the first zero byte, at most 256.
// Returns false when the file ended (or failed) before a zero byte or the block's end.
bool ReadNameBlock(std::FILE* own, NameBlockText& block)
{
    block = NameBlockText{};
    if (!SeekTo(own, kNameBlockOffset))
        return false;
    const size_t got = std::fread(block.bytes, 1, kNameBlockBytes, own);
    const void* zero = std::memchr(block.bytes, 0, got);
    if (zero != nullptr) {
        block.length = static_cast<size_t>(static_cast<const char*>(zero) - block.bytes);
        block.terminated = true;
        return true;
    }
    block.length = got;
    return got == kNameBlockBytes; // a full block without a zero byte is read, but matches no ending
}

// The restored file while it is written: removed again unless Commit succeeds.
class TemporaryOutput {
public:
    ~TemporaryOutput()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        if (path_[0] != '\0')
            RemoveFile(path_);
    }

    bool Create(const char* directory)
    {
        file_ = CreateTemporaryFile(directory, path_, sizeof path_);
        if (file_ != nullptr)
            std::setvbuf(file_, nullptr, _IONBF, 0); // whole blocks go straight to the system
        return file_ != nullptr;
    }

    bool Write(const uint8_t* data, size_t size) { return std::fwrite(data, 1, size, file_) == size; }

    // Closes the file, gives it the times and renames it onto finalPath.
    bool Commit(const FileTimes& times, const char* finalPath)
    {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed)
            return false;
        ApplyFileTimes(path_, times); // the content is what matters; a time that cannot be set is no loss
        if (!ReplaceFile(path_, finalPath))
            return false;
        path_[0] = '\0';
        return true;
    }

private:
    std::FILE* file_ = nullptr;
    char path_[kWorkPathBytes + 64] = {};
};

struct OwnFile {
    std::FILE* file = nullptr;
    ~OwnFile()
    {
        if (file != nullptr)
            std::fclose(file);
    }
};

PassOutcome DecryptPayload(std::FILE* own, uint64_t ownSize, TemporaryOutput& output, const KeyText& theory,
                           const KeyText& keyword, PassReport& report, PercentCallback onPercent, void* context)
{
    auto transform = std::make_unique<PayloadTransform>(); // large tables: never on the stack
    transform->Begin(theory, keyword, report.level);
    const auto block = std::make_unique<uint8_t[]>(kBlockBytes);
    if (!SeekTo(own, kPayloadOffset))
        return PassOutcome::ReadFailed;
    for (;;) {
        const size_t got = std::fread(block.get(), 1, kBlockBytes, own);
        if (got == 0)
            return std::ferror(own) ? PassOutcome::ReadFailed : PassOutcome::Restored;
        transform->Decrypt(block.get(), got);
        if (!output.Write(block.get(), got))
            return PassOutcome::WriteFailed;
        report.payloadBytes += got;
        report.percent = PercentDone(kPayloadOffset + report.payloadBytes, ownSize);
        if (onPercent != nullptr)
            onPercent(report.percent, context);
    }
}

PassOutcome RunPass(const char* ownPath, const KeyText& theory, const KeyText& keyword, PassReport& report,
                    PercentCallback onPercent, void* context)
{
    const size_t ownLength = ownPath != nullptr ? BoundedLength(ownPath, kWorkPathBytes) : kWorkPathBytes;
    if (ownLength == 0 || ownLength >= kWorkPathBytes)
        return PassOutcome::OwnFileUnreadable;
    // The own name ends in the level extension and ".exe": the level code stands five bytes before the end,
    // and the work path is the own path without those eight bytes.
    report.level = ownLength >= 5 ? ownPath[ownLength - 5] : '\0';
    const size_t workLength = ownLength >= 8 ? ownLength - 8 : 0;

    uint64_t ownSize = 0;
    FileTimes times;
    OwnFile own;
    if (!ReadFileStatus(ownPath, ownSize, times) || (own.file = OpenForReading(ownPath)) == nullptr)
        return PassOutcome::OwnFileUnreadable;
    std::setvbuf(own.file, nullptr, _IONBF, 0); // whole blocks come straight from the system

    NameBlockText block;
    if (!ReadNameBlock(own.file, block))
        return PassOutcome::ReadFailed;

    const NameRules& rules = PlatformNameRules();
    const size_t nameStart = static_cast<size_t>(LastSeparator(rules, ownPath, workLength) + 1);
    const ChosenName name = ChooseRestoredName(rules, block, ownPath + nameStart, workLength - nameStart);
    report.nameSource = name.source;
    if (name.source == NameSource::None)
        return PassOutcome::NoUsableName;
    if (nameStart + name.length >= sizeof report.restoredPath)
        return PassOutcome::WriteFailed;
    std::memcpy(report.restoredPath, ownPath, nameStart);
    std::memcpy(report.restoredPath + nameStart, name.name, name.length + 1);

    char directory[kWorkPathBytes] = {};
    std::memcpy(directory, ownPath, nameStart);
    TemporaryOutput output;
    if (!output.Create(directory))
        return PassOutcome::WriteFailed;
    const PassOutcome outcome = DecryptPayload(own.file, ownSize, output, theory, keyword, report, onPercent, context);
    if (outcome != PassOutcome::Restored)
        return outcome;
    return output.Commit(times, report.restoredPath) ? PassOutcome::Restored : PassOutcome::WriteFailed;
}

} // namespace

PassReport RunUnsealPass(const char* ownPath, const KeyText& theory, const KeyText& keyword, PercentCallback onPercent,
                         void* context)
{
    PassReport report;
    report.outcome = RunPass(ownPath, theory, keyword, report, onPercent, context);
    report.percent = 100;
    return report;
}

const char* PassErrorText(PassOutcome outcome)
{
    switch (outcome) {
    case PassOutcome::Restored:
        return nullptr;
    case PassOutcome::OwnFileUnreadable:
        return kNameReadError;
    case PassOutcome::ReadFailed:
        return kReadError;
    case PassOutcome::NoUsableName:
    case PassOutcome::WriteFailed:
        return kWriteError;
    }
    return kReadError;
}

} // namespace ktf::unseal
