// The terminal and --help texts of a sealed receiver: the decryptor's, but for a file whose content is
// checked, whose name is sealed and which never replaces a file.
#pragma once

#include "terminal_texts.h"

namespace ktf::unseal {

const TerminalTexts& SealedTextsFor(Language language);

} // namespace ktf::unseal
