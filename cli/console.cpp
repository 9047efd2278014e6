/*
 * Writes ktf's messages, output paths and progress line. Error and Output first erase any progress
 * line and then write a whole line, while Progress redraws one line in place with a carriage
 * return, at most once per kRedrawInterval, and records its width in width_ so that the next
 * drawing or EndProgress can cover it. BeginProgress comes before Progress for each job, since it
 * sets the shown name and the start time the rate is measured from.
 */
#include "console.h"

#include "platform.h"
#include "shown_name.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ktf::cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// A rate over a shorter time says little.
constexpr double kMinRateSeconds = 0.25;
// Names are cut from the left to this many characters, so that the line fits a narrow terminal.
constexpr size_t kMaxShownName = 40;

} // namespace

std::string TerminalSafe(const std::string& text)
{
    // Sized first by ShownNameCapacity, then cut to the length ShownName reports.
    std::string shown(unseal::ShownNameCapacity(text.size()), '\0');
    shown.resize(unseal::ShownName(text.data(), text.size(), shown.data(), shown.size()));
    return shown;
}

bool FlushStandardOutput(std::string& error)
{
    // Cleared so that a stale errno is not reported; when a failure sets none, EIO is reported
    // instead.
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0)
        return true;
    error = std::strerror(errno != 0 ? errno : EIO);
    return false;
}

std::string FormatBytes(int64_t bytes)
{
    static const char* const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    // Example: 1536 gives 1.5 KiB; 3 GiB starts at 3145728 KiB and is divided twice to 3.0 GiB.
    // The loop stops at TiB, so larger sizes show as more TiB.
    double value = static_cast<double>(bytes) / 1024.0;
    size_t unit = 0;
    while (value >= 1024.0 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
        value /= 1024.0;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
}

std::string FormatProgress(int percent, int64_t bytes, double seconds, const std::string& name)
{
    std::string line = percent >= 0 ? std::to_string(percent) + "%" : std::string();
    // Right-aligns the percent in four columns: 7 gives "  7%", and -1 gives four spaces.
    line.insert(0, 4 - std::min<size_t>(line.size(), 4), ' ');
    line += "  " + FormatBytes(bytes);
    if (seconds >= kMinRateSeconds)
        line += "  " + FormatBytes(static_cast<int64_t>(static_cast<double>(bytes) / seconds)) + "/s";
    line += "  ";
    // A name over 40 characters keeps its last 37 after "...", so the shown name is 40 long.
    line += name.size() > kMaxShownName ? "..." + name.substr(name.size() - (kMaxShownName - 3)) : name;
    return line;
}

void Console::Error(const std::string& text)
{
    EndProgress();
    PutText(stderr, "ktf: " + TerminalSafe(text) + "\n");
    std::fflush(stderr);
}

void Console::Output(const std::string& path)
{
    EndProgress();
    PutText(stdout, (escapeOutput_ ? TerminalSafe(path) : path) + "\n");
    std::string error;
    if (!FlushStandardOutput(error) && outputError_.empty())
        outputError_ = error;
}

void Console::BeginProgress(const std::string& name)
{
    name_ = TerminalSafe(name);
    start_ = Clock::now();
    drawn_ = start_ - kRedrawInterval; // the first report is drawn at once
}

void Console::Progress(int percent, int64_t bytes)
{
    if (!showProgress_)
        return;
    const Clock::time_point now = Clock::now();
    if (now - drawn_ < kRedrawInterval)
        return;
    drawn_ = now;
    const std::string line = FormatProgress(percent, bytes, std::chrono::duration<double>(now - start_).count(), name_);
    // Spaces cover what a longer earlier line left behind; width_ therefore never shrinks until
    // EndProgress.
    const size_t pad = width_ > line.size() ? width_ - line.size() : 0;
    PutText(stderr, "\r" + line + std::string(pad, ' '));
    std::fflush(stderr);
    width_ = line.size() + pad;
}

void Console::EndProgress()
{
    if (width_ == 0)
        return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}

} // namespace ktf::cli
