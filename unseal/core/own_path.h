// The one thing the decryptor asks of its platform besides the file layer: where its own program file
// is. One implementation per platform (posix/, win32/).
#pragma once

#include <cstddef>

namespace ktf::unseal {

// Writes the full path of the running program file, in the platform's file name encoding, into out; false
// if it is unknown or does not fit.
bool OwnProgramPath(char* out, size_t capacity);

} // namespace ktf::unseal
