#!/usr/bin/env bash
# Prints the export names the public header declares, sorted, one a line: every declaration line starts
# with KTF_API, and the name is the word before its first parenthesis.
#   header_exports.sh HEADER
set -euo pipefail
sed -n 's/^KTF_API [^(]*[^A-Za-z0-9_]\([A-Za-z0-9_]*\)(.*/\1/p' "$1" | LC_ALL=C sort
