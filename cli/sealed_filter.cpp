/*
 * Seals standard input to standard output, or opens a sealed stream from standard input, under
 * keys taken from Keys. Sealing draws a random salt, derives a key at the requested cost, writes
 * the header unsealed, then pushes a timestamped record and every input block through
 * SealedWriter. Opening rebuilds the header from bytes the caller already read plus further reads,
 * rejects bad headers before any key work, derives the key from the header's cost and salt, and
 * feeds the rest to SealedReader, which writes opened chunks to the sink. Both directions share
 * OutputSink, DerivedKey wiping and WriteFailure's mapping to exit statuses.
 */
#include "sealed_filter.h"

#include "interrupts.h"
#include "keys.h"
#include "platform.h"
#include "run.h"
#include "sealed_key.h"
#include "sealed_reader.h"
#include "sealed_writer.h"

#include <chrono>
#include <memory>
#include <string>

namespace ktf::cli {
namespace {

using namespace ktf::sealed;

// Standard input is read in blocks of one chunk's size, in both directions.
constexpr size_t kReadBytes = kChunkBytes;

// Standard output as the sink of both directions; remembers why a write failed.
class OutputSink final : public SealedSink, public PlainSink {
public:
    // An empty write succeeds without touching standard output, so pushing nothing can never fail.
    bool Put(const uint8_t* data, size_t size) override { return size == 0 || WriteStandardOutput(data, size, error); }
    bool Named(const Record&) override { return true; } // a stream has no name to restore
    std::string error;
};

struct DerivedKey {
    uint8_t bytes[kKeyBytes] = {};
    // Runs on every return path, early failures included, so the derived key bytes are wiped
    // whenever the function that holds them ends.
    ~DerivedKey() { Wipe(bytes, sizeof bytes); }
};

// Copies both secrets into KeyText values for DeriveKey and wipes those copies whether or not
// derivation succeeded; false means DeriveKey failed.
bool Derive(const Keys& keys, const Cost& cost, const uint8_t* salt, DerivedKey& key)
{
    KeyText theory, keyword;
    theory.Assign(keys.theoryPassword.c_str());
    keyword.Assign(keys.keyword.c_str());
    const bool derived = DeriveKey(theory, keyword, cost, salt, key.bytes);
    Wipe(&theory, sizeof theory);
    Wipe(&keyword, sizeof keyword);
    return derived;
}

// A write that failed because of an interrupt ends with 130 rather than an error message.
int WriteFailure(Console& console, const OutputSink& sink)
{
    if (Interrupted())
        return kExitInterrupted;
    console.Error("standard output: cannot be written: " + sink.error);
    return kExitFailed;
}

// Splits the clock into whole seconds and the leftover nanoseconds; 1.5 s since the epoch gives
// {1, 500000000}. Access time is set to the same value.
FileInfo NowTimes()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    FileInfo times;
    times.lastWrite = {seconds.count(), static_cast<int32_t>(std::chrono::nanoseconds(since - seconds).count())};
    times.lastAccess = times.lastWrite;
    return times;
}

} // namespace

int SealStandardInput(const Keys& keys, int opsLimit, int memKiB, Console& console)
{
    const Cost cost{static_cast<uint32_t>(opsLimit), static_cast<uint32_t>(memKiB)};
    uint8_t salt[kSaltBytes];
    DerivedKey key;
    // Checked before RandomBytes, so the salt is only drawn once the random source is usable.
    if (!CryptoReady()) {
        console.Error("the system's random source cannot be used");
        return kExitFailed;
    }
    RandomBytes(salt, sizeof salt);
    if (!Derive(keys, cost, salt, key)) {
        console.Error("the key cannot be derived: not enough memory");
        return kExitFailed;
    }
    const auto writer = std::make_unique<SealedWriter>(); // two chunk buffers: never on the stack
    // Begin takes the cost and salt that the opening side reads back from the header to derive the
    // same key.
    writer->Begin(key.bytes, cost, salt);
    const auto block = std::make_unique<uint8_t[]>(kReadBytes);

    UseBinaryStandardStreams();
    OutputSink sink;
    uint8_t record[kMaxRecordBytes];
    // The record carries an empty name and the current time; on opening, OutputSink::Named accepts
    // it without restoring anything.
    const size_t recordSize = EncodeRecord("", 0, NowTimes(), record);
    // The header goes out unsealed first, because the opener needs its salt and cost before it can
    // derive a key; the record then becomes the first sealed bytes.
    if (!sink.Put(writer->HeaderBytes(), kHeaderBytes) || !writer->Push(record, recordSize, sink))
        return WriteFailure(console, sink);
    const int64_t total = StandardInputSize();
    int64_t done = 0;
    std::string error;
    console.BeginProgress("standard input");
    for (;;) {
        const int64_t n = ReadStandardInput(block.get(), kReadBytes, error);
        // Checked after each read and before its result is used, so an interrupt ends with 130
        // even when the read returned data or an error.
        if (Interrupted())
            return kExitInterrupted;
        if (n < 0) {
            console.Error("standard input: cannot be read: " + error);
            return kExitFailed;
        }
        if (n == 0)
            break;
        if (!writer->Push(block.get(), static_cast<size_t>(n), sink))
            return WriteFailure(console, sink);
        done += n;
        // With a disk file of 2,000,000 bytes and 500,000 done this shows 25; when the size is
        // unknown (-1), the percentage is -1.
        console.Progress(total > 0 ? static_cast<int>(done * 100 / total) : -1, done);
    }
    // Finish runs even for empty input, so an empty input still yields a header, the record and
    // whatever Finish emits.
    if (!writer->Finish(sink))
        return WriteFailure(console, sink);
    console.EndProgress();
    return kExitDone;
}

int OpenSealedStandardInput(const uint8_t* start, size_t size, const Keys& keys, Console& console)
{
    const auto block = std::make_unique<uint8_t[]>(kReadBytes);
    uint8_t headerBytes[kHeaderBytes];
    // Takes at most a header's worth from the pre-read bytes; anything past the header stays in
    // start and is fed to the reader first.
    size_t have = std::min(size, kHeaderBytes);
    std::copy(start, start + have, headerBytes);
    std::string error;
    // Reads until the header is complete or input ends; on an early end, have stays short and
    // DecodeHeader judges the short header.
    while (have < kHeaderBytes) {
        const int64_t n = ReadStandardInput(headerBytes + have, kHeaderBytes - have, error);
        if (n < 0) {
            console.Error("standard input: cannot be read: " + error);
            return kExitFailed;
        }
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    Header header;
    switch (DecodeHeader(headerBytes, have, header)) {
    case HeaderCheck::Valid:
        break;
    case HeaderCheck::NotSealed:
        console.Error("standard input: is not a sealed stream (-l 1, 2 or 3 decrypts the older levels)");
        return kExitFailed;
    case HeaderCheck::UnknownVersion:
        console.Error("standard input: is sealed in format version " + std::to_string(header.version) +
                      ", which this ktf does not read");
        return kExitFailed;
    case HeaderCheck::CostOutOfLimits:
        console.Error("standard input: asks for a key cost beyond what ktf takes");
        return kExitFailed;
    }
    DerivedKey key;
    // Runs only after the header passed its checks, so a cost beyond the limits is refused before
    // any expensive derivation.
    if (!CryptoReady() || !Derive(keys, header.cost, header.salt, key)) {
        console.Error("the key cannot be derived: not enough memory");
        return kExitFailed;
    }
    const auto reader = std::make_unique<SealedReader>(); // two chunk buffers: never on the stack
    reader->Begin(key.bytes, headerBytes);

    UseBinaryStandardStreams();
    OutputSink sink;
    // Maps a non-Ok reader status to an exit status. A failed sink goes through WriteFailure, so
    // an interrupt during a write still yields 130.
    auto failure = [&](SealedReader::Status status) {
        switch (status) {
        case SealedReader::Status::Ok:
            break;
        case SealedReader::Status::WrongKeysOrDamaged:
            console.Error("standard input: wrong keys, or the stream is damaged");
            return kExitFailed;
        case SealedReader::Status::Damaged:
            console.Error("standard input: the stream is damaged (changed, cut short or extended); the output "
                          "written so far is incomplete");
            return kExitFailed;
        case SealedReader::Status::SinkFailed:
            return WriteFailure(console, sink);
        }
        return kExitDone;
    };
    console.BeginProgress("standard input");
    // Feeds only the pre-read bytes past the header; when size is not larger than have, nothing is
    // fed.
    SealedReader::Status status = reader->Feed(start + have, size > have ? size - have : 0, sink);
    // Starts at size so the progress count includes the bytes the caller had already read, the
    // header among them.
    int64_t done = static_cast<int64_t>(size);
    const int64_t total = StandardInputSize();
    while (status == SealedReader::Status::Ok) {
        const int64_t n = ReadStandardInput(block.get(), kReadBytes, error);
        if (Interrupted())
            return kExitInterrupted;
        if (n < 0) {
            console.Error("standard input: cannot be read: " + error);
            return kExitFailed;
        }
        // At the end of input, End gives the final status, so the outcome of the stream's last
        // part comes from End rather than Feed.
        if (n == 0) {
            status = reader->End(sink);
            break;
        }
        status = reader->Feed(block.get(), static_cast<size_t>(n), sink);
        done += n;
        console.Progress(total > 0 ? static_cast<int>(done * 100 / total) : -1, done);
    }
    if (status != SealedReader::Status::Ok)
        return failure(status);
    console.EndProgress();
    return kExitDone;
}

} // namespace ktf::cli
