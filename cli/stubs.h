// The decryptor stubs installed with ktf: one for Windows receivers (the default, the receivers the
// format was made for) and one for Linux receivers, each found in the program folder.
#pragma once

#include "command_line.h"

#include <string>

namespace ktf::cli {

std::string StubPath(StubKind kind);

// False with the cause unless the stub is a file of exactly the stub size, which self-extracting files
// need to find their content.
bool CheckStub(const std::string& path, std::string& error);

} // namespace ktf::cli
