// An engine job as the main window shows it: which command runs it and how far it has come.
#pragma once

namespace keytwine {

enum class JobKind { Encrypt, Decode };

// The engine's progress after one call: percent done and bytes processed.
struct JobProgress {
    int rate = 0;
    long long bytes = 0;
};

// The command's word, text 125 "Encrypt" or 126 "Decode": after the percentage in the captions, and the
// title of the command's failure messages.
constexpr int CommandWordText(JobKind kind)
{
    return kind == JobKind::Encrypt ? 125 : 126;
}

} // namespace keytwine
