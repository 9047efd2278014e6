/*
 * Holds the usage text printed for --help as a single raw string, so its backslash, quotes and
 * line breaks appear exactly as typed. The exit statuses it lists include the 0, 1 and 130 that
 * RunFilter returns and the 0 and 1 that RunInfo returns.
 */
#include "help_text.h"

namespace ktf::cli {

// The text starts right after R"( and ends with the newline before )", so it has no blank first
// line and already ends in a newline. The backslash in the list of key characters is literal,
// since raw strings take no escapes. The default key cost of 196608 KiB is 192 MiB, which is how
// info's MemoryText shows it, since 196608 % 1024 == 0.
const char kHelpText[] = R"(Usage:
  ktf encrypt [-l 1|2|3|4] [--sfx[=windows|linux]] [KEYS] [-f] [--remove-source] [-r] [-q] [-o OUT]
              [--] FILE...
  ktf decrypt [KEYS] [-f] [--remove-source] [-r] [-q] [-o OUT] [--] FILE...
  ktf encrypt|decrypt [-l 1|2|3|4] [KEYS] [-q] -
  ktf info FILE...
  ktf -h | --help | -V | --version

Encrypts files with two keys, a theory password (1 to 16 characters) and an encryption keyword (1 to
22 characters), and decrypts them again. Level 4 (the default) seals a file: authenticated encryption
under a key derived from both keys, a random name ending in .KT4, and wrong keys or any damage refused.
Levels 1 to 3 are Keytwine's old obfuscation, kept for old files: they hide content from a casual look
only. Each output is written beside its input; the path of each finished output is printed on standard
output.

Commands:
  encrypt    encrypt each FILE; a sealed file's name is random and ends in .KT4, the others' names are
             scrambled and end in .KTF, .KT2 or .KT3; a self-extracting program's name adds .exe
  decrypt    restore each sealed, encrypted or self-extracting FILE under its original name
  info       show the kind and level of each FILE, with the key cost of a sealed file (and the system
             of a self-extracting one's receiver) or the original name of the others

Options:
  -l, --level 1|2|3|4 level of encryption: 4 .KT4 (sealed; the default), or the obfuscation levels
                      1 .KTF (low), 2 .KT2 (middle), 3 .KT3 (high). decrypt takes the level from each
                      file; -l is for the filter form, where a stream without it is taken as sealed.
  --sfx[=windows|linux]
                      make self-extracting programs, which the receiver runs and types the two keys
                      into; for Windows receivers unless =linux is given; sealed (level 4) unless
                      -l gives another level
  -f, --force         replace an output that already exists (never the input itself)
  --remove-source     remove each input once its output is complete (never a symbolic link); refused
                      for decrypt at levels 1 to 3, which cannot tell a wrong key from the right one
  -r, --recursive     walk folders: encrypt takes the files not yet at the level, decrypt the
                      encrypted and self-extracting files; symbolic links are left alone
  -q, --quiet         show no progress
  -o, --output OUT    write the outputs into the folder OUT, or the one input's output as the file OUT
  -                   the filter form: read standard input, write standard output (not a terminal)

KEYS (never on the command line; by default both are asked on the terminal, each twice for encrypt):
  --keys-fd N         read them from descriptor N: the theory password on the first line, the keyword
                      on the second
  --keys-file PATH    read them from a file in the same form
  --keys-env          read them from KEYTWINE_PASSWORD and KEYTWINE_KEYWORD (the weakest choice: the
                      environment can be seen by other programs of the same user)
  Keys hold letters, digits, space and _ + - % & # > < / ? \ $ @ = * . only, as Keytwine's key forms do.

KTF_SEAL_COST=PASSES,KIB sets the key cost of new sealed files (default 3,196608; for tests).

Exit status: 0 all done; 1 at least one file failed; 2 the command line or the keys were not usable (no
file was touched); 130 interrupted (the file being worked on was left as it was).
)";

} // namespace ktf::cli
