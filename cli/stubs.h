// The programs that self-extracting files are made with, installed with ktf: for levels 1 to 3 the
// decryptor stub, for level 4 the sealed receiver; each for Windows receivers (the default) and for Linux
// receivers, found in the program folder.
#pragma once

#include "command_line.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ktf::cli {

// Where the program of self-extracting files for this system is: the first place that holds an entry of
// its name, else its usual place (where the checks then tell it is missing).
std::string StubPath(StubKind kind, bool sealed);

// False with the cause unless the stub is a file of exactly the stub size, which self-extracting files
// need to find their content.
bool CheckStub(const std::string& path, std::string& error);

// False with the cause unless the receiver is a readable regular file of a sane size holding a program
// image of that system: a PE image for Windows, an ELF image for Linux.
bool CheckReceiver(const std::string& path, StubKind kind, std::string& error);

// Whether a program's first bytes are a PE image (an "MZ" header leading to a "PE" signature within
// them) or an ELF image.
bool IsPeImage(const uint8_t* head, size_t size);
bool IsElfImage(const uint8_t* head, size_t size);

} // namespace ktf::cli
