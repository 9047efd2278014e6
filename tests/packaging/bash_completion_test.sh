#!/usr/bin/env bash
# ktf's bash completion loads in a plain shell and offers the commands, the options of a command and the
# values of an option.
#
#   bash_completion_test.sh COMPLETION_FILE
set -uo pipefail

# shellcheck source=/dev/null
source "$1" || { echo "FAIL: the completion does not load" >&2; exit 1; }
failures=0
offers() { # offers EXPECTED WORD...: the completion of the last word is EXPECTED
    local expected="$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ktf
    if [[ "${COMPREPLY[*]}" != "$expected" ]]; then
        echo "FAIL: ${COMP_WORDS[*]}| offers '${COMPREPLY[*]}', not '$expected'" >&2
        failures=$((failures + 1))
    fi
}

offers "encrypt decrypt info --help --version" ktf ""
offers "encrypt" ktf en
offers "--level" ktf encrypt --le
offers "--sfx --sfx=windows --sfx=linux" ktf encrypt --sf
offers "1 2 3 4" ktf decrypt -l ""
offers "" ktf decrypt --sf
[[ "$(complete -p ktf)" == *"-F _ktf"* ]] || { echo "FAIL: not registered for ktf" >&2; failures=$((failures + 1)); }
((failures == 0)) && echo "bash completion: all offered"
