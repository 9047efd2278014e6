#!/usr/bin/env bash
# Installs the .deb into this system with dpkg, as a user would, and checks that the triggers of the
# desktop's packages registered Keytwine's file types and handler; then purges it and checks that they are
# gone again. Changes the system while it runs, so it runs only as root on a system without Keytwine
# installed, and is skipped otherwise (exit 77).
#   system_install_test.sh PACKAGE-FOLDER
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
skip() {
    echo "skipped: $*"
    exit 77
}
((EUID == 0)) || skip "installing a package needs root"
command -v dpkg >/dev/null || skip "not a dpkg system"
# Other builds on this machine run the same test: one at a time, each finding the system as it was.
exec 9>/run/lock/keytwine-system-install-test.lock
flock --wait 600 9 || skip "another run of this test holds the machine"
# dpkg may remember a purged package as "not-installed"; any other state is somebody's Keytwine.
state="$(dpkg-query -W -f='${db:Status-Status}' keytwine 2>/dev/null || true)"
if [[ -n "$state" && "$state" != not-installed ]]; then
    skip "a Keytwine package is on this system ($state); it is left as it is"
fi
require_tools xdg-mime mimetype xmllint
deb="$(the_package "$1")"

scratch="$(mktemp -d)"
purge() {
    dpkg --purge keytwine >"$scratch/purge.log" 2>&1
}
trap 'purge || true; rm -rf "$scratch"' EXIT
# The system's folders only, and no desktop's or user's own choices.
query() {
    env -u XDG_DATA_DIRS -u XDG_DATA_HOME -u XDG_CONFIG_DIRS -u DESKTOP_SESSION \
        HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CURRENT_DESKTOP=X-Generic \
        xdg-mime query "$@" 2>&1
}
mkdir -p "$scratch/home"
printf 'payload' >"$scratch/report.KT2"

if ! dpkg --install "$deb" >"$scratch/install.log" 2>&1; then
    grep -q 'lock' "$scratch/install.log" && skip "another package manager is running: $(head -1 "$scratch/install.log")"
    fail "dpkg --install failed:"$'\n'"$(cat "$scratch/install.log")"
    finish
fi
grep -q 'Processing triggers for shared-mime-info' "$scratch/install.log" ||
    fail "installing did not run shared-mime-info's trigger:"$'\n'"$(cat "$scratch/install.log")"
expect_equal "type after install" "$(query filetype "$scratch/report.KT2")" application/x-keytwine-kt2
for type in $(mime_types_of "/usr/share/mime/packages/$app_id.xml"); do
    expect_equal "default handler of $type" "$(query default "$type")" "$app_id.desktop"
done

# The manual pages are where man looks (man-db, where it is installed).
if command -v man >/dev/null; then
    for page in keytwine ktf; do
        expect_equal "man -w $page" "$(man -w "$page" 2>&1)" "/usr/share/man/man1/$page.1.gz"
    done
fi
# Without maintainer scripts, removing the package leaves nothing for a purge to do.
dpkg --remove keytwine >"$scratch/remove.log" 2>&1 || fail "dpkg --remove failed:"$'\n'"$(cat "$scratch/remove.log")"
state="$(dpkg-query -W -f='${db:Status-Status}' keytwine 2>/dev/null || true)"
[[ -z "$state" || "$state" == not-installed ]] || fail "after removal the package is still known to dpkg as $state"

purge || fail "dpkg --purge failed:"$'\n'"$(cat "$scratch/purge.log")"
actual="$(query filetype "$scratch/report.KT2")"
[[ "$actual" != application/x-keytwine-* ]] || fail "after purging, report.KT2 is still typed $actual"
grep -rqs 'x-keytwine' /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache &&
    fail "after purging, the system's MIME database or handler cache still names Keytwine's types"

finish
