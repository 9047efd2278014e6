// What ktf tells its user: one line per message on standard error, each naming the file and the cause;
// the path of each finished output on standard output, one per line; and, while a job runs, a progress
// line on standard error (percent, bytes done, rate) when that is a terminal and ktf is not quiet. Names
// shown to a person never carry control bytes as they are.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace ktf::cli {

// text with the bytes a terminal takes as control escaped (\x1b), so that no file name can drive it.
std::string TerminalSafe(const std::string& text);

// Flushes standard output; false with the cause when anything written to it was lost (a full disk, a
// closed pipe), which a command must then report and fail on.
bool FlushStandardOutput(std::string& error);

// "512 B", "12.3 KiB", "1.5 MiB", "2.0 GiB".
std::string FormatBytes(int64_t bytes);
// The progress line: percent (when known, 0..100; -1 when not), bytes, rate over seconds, and the name.
std::string FormatProgress(int percent, int64_t bytes, double seconds, const std::string& name);

class Console {
public:
    // Output paths are escaped as TerminalSafe says when standard output is a terminal; messages on
    // standard error always are.
    Console(bool showProgress, bool outputIsTerminal) : showProgress_(showProgress), escapeOutput_(outputIsTerminal) {}
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // "ktf: " and the text on standard error.
    void Error(const std::string& text);
    // A finished output's path on standard output.
    void Output(const std::string& path);
    // Whether an output path could not be written; the first cause is told once, by the caller.
    bool OutputFailed() const { return !outputError_.empty(); }
    const std::string& OutputError() const { return outputError_; }

    // Starts the progress of a job on the named file.
    void BeginProgress(const std::string& name);
    // Redraws the line when a tenth of a second has passed since the last drawing.
    void Progress(int percent, int64_t bytes);
    // Erases the line.
    void EndProgress();

private:
    using Clock = std::chrono::steady_clock;

    bool showProgress_;
    bool escapeOutput_;
    std::string outputError_;
    std::string name_;
    Clock::time_point start_{};
    Clock::time_point drawn_{};
    size_t width_ = 0; // characters on the terminal's line, to be erased
};

} // namespace ktf::cli
