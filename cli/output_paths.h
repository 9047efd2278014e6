// Where outputs go: beside their inputs under the engine's names, into the folder -o names, or, for a
// single input, onto the file -o names. What an output will be called is known before any key is asked,
// so that a command whose outputs exist already is refused before the keys are typed.
#pragma once

#include "command_line.h"
#include "input_files.h"

#include <string>
#include <vector>

namespace ktf::cli {

struct OutputTarget {
    std::string folder; // ends in a separator; empty: each output beside its input
    std::string file;   // the one output's path; empty unless -o names no existing folder
};

// Reads -o against the inputs; false with the cause when it cannot apply (a file for several inputs).
bool ResolveOutputTarget(const Invocation& invocation, size_t inputCount, OutputTarget& target, std::string& error);

// The path of the output of input; false when it cannot be told before the job (which then says why).
bool PredictedOutput(const Invocation& invocation, const OutputTarget& target, const InputFile& input,
                     std::string& path);

} // namespace ktf::cli
