#!/usr/bin/env bash
# Installs Keytwine's .deb into a scratch root, the way dpkg and the triggers of the desktop's packages
# would install it into the system, without touching the system:
#   stage-deb.sh PACKAGE.deb ROOT
# unpacks the package into ROOT, builds the MIME database and the handler cache from the files it carries
# (what the triggers of shared-mime-info and desktop-file-utils do on installation), and writes ROOT/env.sh.
# Sourcing ROOT/env.sh points a shell's desktop look-ups (xdg-mime, gio, file managers) at ROOT before the
# system's own folders, gives it an empty home of its own inside ROOT and puts ROOT/usr/bin first on PATH,
# so that `keytwine` starts the staged program.
set -euo pipefail

if (($# != 2)); then
    echo "usage: $0 PACKAGE.deb ROOT" >&2
    exit 2
fi
deb="$1"
root="$2"
[[ -f "$deb" ]] || { echo "$deb: no such package" >&2; exit 1; }
[[ ! -e "$root" ]] || { echo "$root: already exists; give a new folder" >&2; exit 1; }

mkdir -p "$root"
root="$(cd "$root" && pwd)"
dpkg-deb --extract "$deb" "$root"
# (Run with the root in its search path, which it otherwise notes on every run.)
XDG_DATA_DIRS="$root/usr/share" update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mkdir -p "$root/home/.config" "$root/home/.local/share" "$root/home/.cache" "$root/etc/xdg"

# %q quotes the root for the shell, whatever characters its path holds.
{
    printf 'staged_root=%q\n' "$root"
    cat <<'ENV'
export HOME="$staged_root/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_CONFIG_DIRS="$staged_root/etc/xdg"
export XDG_DATA_DIRS="$staged_root/usr/share:/usr/local/share:/usr/share"
# xdg-mime answers by the freedesktop files alone, whatever desktop the caller runs in.
export XDG_CURRENT_DESKTOP=X-Generic
unset DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID MATE_DESKTOP_SESSION_ID
export PATH="$staged_root/usr/bin:$PATH"
ENV
} >"$root/env.sh"
