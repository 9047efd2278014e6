# Sourced by the Wine tests: a temporary folder $work with a Wine prefix and a home of its own, ended
# with the Wine session and removed when the script exits. No debug output, no Mono or Gecko installer
# prompts, no desktop menu entries.
work="$(mktemp -d)"
wine_session_end() {
    exec 9>&- 2>/dev/null || true # ends a program a test keeps alive on descriptor 9
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap wine_session_end EXIT

export HOME="$work/home" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
