// Fuzzes the decryptor's whole pass over an arbitrary own path, keys and own file, on files held in memory
// with failures of any step: the pass may fail, but it never creates, renames or removes a file outside
// the own file's folder, never leaves a partial or temporary file behind, and a file it reports restored
// holds exactly the plaintext that was encrypted into the own file.
//
// Input: a byte n, a byte of failures, a byte of key lengths, then n bytes of own path (cut at a zero
// byte; "/" is put in front of a relative one), the theory password and the keyword, then the name block
// and the plaintext. The name block is given only up to its first zero byte, and padded with zero bytes to
// its full size, so that short inputs reach the payload; an input that ends inside it makes an own file
// that ends there. The stub before the block reads as zero bytes and costs nothing.
#include "cipher_params.h"
#include "format.h"
#include "keys.h"
#include "memory_file_ops.h"
#include "unseal_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using ktf_fuzz::Check;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text(size_t length)
    {
        length = std::min(length, size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_) + at_, length);
        at_ += length;
        return text.substr(0, text.find('\0'));
    }
    // The name block's bytes up to and with its first zero byte, or all of it; complete tells whether the
    // input held that much.
    std::vector<uint8_t> Block(bool& complete)
    {
        const size_t available = std::min(size_ - at_, static_cast<size_t>(ktf::kNameBlockSize));
        const auto* zero = static_cast<const uint8_t*>(std::memchr(data_ + at_, 0, available));
        const size_t length = zero != nullptr ? static_cast<size_t>(zero - (data_ + at_)) + 1 : available;
        complete = zero != nullptr || length == static_cast<size_t>(ktf::kNameBlockSize);
        std::vector<uint8_t> block(data_ + at_, data_ + at_ + length);
        at_ += length;
        if (complete)
            block.resize(static_cast<size_t>(ktf::kNameBlockSize), 0);
        return block;
    }
    std::vector<uint8_t> Rest()
    {
        std::vector<uint8_t> rest(data_ + at_, data_ + size_);
        at_ = size_;
        return rest;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

ktf::KeyText Key(const std::string& text)
{
    ktf::KeyText key;
    key.Assign(text.c_str());
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 16384)
        return 0;
    Input input(data, size);
    const size_t pathBytes = input.Byte();
    const uint8_t failures = input.Byte();
    const uint8_t keyLengths = input.Byte();
    std::string ownPath = input.Text(pathBytes);
    if (ownPath.empty() || ownPath[0] != '/')
        ownPath.insert(0, "/");
    const ktf::KeyText theory = Key(input.Text(1 + (keyLengths & 15)));
    const ktf::KeyText keyword = Key(input.Text(keyLengths >> 4));
    if (theory.length == 0)
        return 0; // the front ends never start a pass without a theory password
    bool blockComplete = false;
    const std::vector<uint8_t> block = input.Block(blockComplete);
    const std::vector<uint8_t> plaintext = input.Rest();
    const std::string folder = ownPath.substr(0, ownPath.rfind('/') + 1);

    // The own file: the stub as zero bytes, the block, and the plaintext encrypted as the engine does.
    ktf_fuzz::MemoryFileOps files(folder);
    ktf_fuzz::MemoryFile& own = files.files[ownPath];
    own.dataAt = ktf::kStubSize;
    own.data = block;
    if (blockComplete) {
        std::vector<uint8_t> payload = plaintext;
        static auto* const transform = new ktf::PayloadTransform; // Begin sets all it uses
        transform->Begin(theory, keyword, ownPath.size() >= 5 ? ownPath[ownPath.size() - 5] : '\0');
        transform->Encrypt(payload.data(), payload.size());
        own.data.insert(own.data.end(), payload.begin(), payload.end());
    }
    const std::vector<uint8_t> ownBytes = own.data;

    // Failures: reads past a point of the payload, or one of the steps that write the restored file.
    const bool injected = (failures & 7) != 0;
    switch (failures & 7) {
    case 1:
        files.readFailsFrom = ktf::kPayloadOffset + (failures >> 3) * 97;
        break;
    case 2:
        files.createFails = true;
        break;
    case 3:
        files.writeFails = true;
        break;
    case 4:
        files.closeFails = true;
        break;
    case 5:
        files.replaceFails = true;
        break;
    default:
        break;
    }

    const ktf::unseal::PassReport report = ktf::unseal::RunUnsealPass(files, ownPath.c_str(), theory, keyword);

    Check(files.AllClosed());
    Check(report.percent == 100);
    const bool restored = report.outcome == ktf::unseal::PassOutcome::Restored;
    const std::string restoredPath = report.restoredPath;
    // The own file is untouched unless the pass restored a file under its very name.
    if (!(restored && restoredPath == ownPath))
        Check(files.files.count(ownPath) == 1 && files.files.at(ownPath).data == ownBytes);
    // Nothing else is left but the restored file, which holds the plaintext whole.
    for (const auto& [path, file] : files.files) {
        if (path == ownPath && !(restored && restoredPath == ownPath))
            continue;
        Check(restored && path == restoredPath);
        Check(file.head == plaintext && report.payloadBytes == plaintext.size());
    }
    // With nothing failing and the whole block there, only the names can stop the pass.
    if (!injected && blockComplete) {
        Check(restored || report.outcome == ktf::unseal::PassOutcome::NoUsableName ||
              (report.outcome == ktf::unseal::PassOutcome::WriteFailed && restoredPath.empty()));
    }
    if (restored)
        Check(files.files.count(restoredPath) == 1);
    return 0;
}
