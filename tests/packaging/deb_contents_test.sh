#!/usr/bin/env bash
# The .deb's file list (dpkg-deb -c): it holds exactly what the install rules install, every file the
# desktop needs at its place, the stub at its fixed size, nothing writable by others, and none of the
# caches that the desktop's own packages build and own.
#   deb_contents_test.sh BUILD-DIR PACKAGE-FOLDER STUB-SIZE
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
require_tools dpkg-deb cmake
build="$1"
deb="$(the_package "$2")"
stub_size="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# "MODE OWNER SIZE PATH [-> TARGET]" for every entry that is not a folder, paths as installed ("/usr/...").
dpkg-deb --contents "$deb" |
    awk '$1 !~ /^d/ { path = substr($6, 2); line = $1 " " $2 " " $3 " " path;
                      if ($7 == "->") line = line " -> " $8; print line }' | sort -k4 >"$scratch/listing"
entry() { awk -v p="$1" '$4 == p' "$scratch/listing"; }

# ---- the same files as a plain installation ----
DESTDIR="$scratch/installed" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/installed" && find . ! -type d | sed 's/^\.//' | sort) >"$scratch/installed.list"
awk '{print $4}' "$scratch/listing" >"$scratch/packaged.list"
if ! difference="$(diff "$scratch/installed.list" "$scratch/packaged.list")"; then
    fail "the package differs from an installation (< installed only, > packaged only):"$'\n'"$difference"
fi

# ---- what the desktop needs ----
program=/usr/lib/keytwine
required=(
    "$program/keytwine" "$program/libktfengine.so" "$program/ktfunseal.exe"
    "$program/Intro_e.htm" "$program/Intro_j.htm"
    "/usr/share/applications/$app_id.desktop"
    "/usr/share/metainfo/$app_id.metainfo.xml"
    "/usr/share/mime/packages/$app_id.xml"
    /usr/share/doc/keytwine/copyright /usr/share/doc/keytwine/changelog.Debian.gz
    /usr/share/man/man1/keytwine.1.gz /usr/share/man/man1/ktf.1.gz
    /usr/share/bash-completion/completions/ktf /usr/share/zsh/vendor-completions/_ktf
)
for icon in "apps/$app_id" mimetypes/application-x-keytwine-{ktf,kt2,kt3,kt4,self-extracting}; do
    required+=("/usr/share/icons/hicolor/scalable/$icon.svg")
    for size in "${icon_sizes[@]}"; do required+=("/usr/share/icons/hicolor/${size}x$size/$icon.png"); done
done
for path in "${required[@]}"; do
    [[ -n "$(entry "$path")" ]] || fail "missing $path"
done
expect_equal "launcher" "$(entry /usr/bin/keytwine | cut -d' ' -f1,5-)" "lrwxrwxrwx -> ../lib/keytwine/keytwine"
for path in "$program/keytwine" "$program/ktfunseal.exe"; do
    [[ "$(entry "$path" | cut -c1-10)" == -rwxr-xr-x ]] || fail "$path is not installed as a program"
done
# Self-decrypting files find their payload at the stub's size: a stripped or rebuilt stub breaks them all.
expect_equal "stub size" "$(entry "$program/ktfunseal.exe" | cut -d' ' -f3)" "$stub_size"

# The manual where documentation is looked for, and the pages the application shows, are the same files.
for page in Intro_e.htm Intro_j.htm; do
    expect_equal "$page in the documentation" "$(entry "/usr/share/doc/keytwine/$page" | cut -d' ' -f1,5-)" \
        "lrwxrwxrwx -> ../../../lib/keytwine/$page"
done

# ---- the control part: no maintainer scripts, the publisher as the build was told ----
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||; /^$/d' | sort | tr '\n' ' ' >"$scratch/control"
expect_equal "control members" "$(cat "$scratch/control")" "control md5sums "
maintainer="${KTF_PUBLISHER_MAINTAINER:-Keytwine developers}"
[[ -z "${KTF_PUBLISHER_EMAIL-}" ]] || maintainer="$maintainer <$KTF_PUBLISHER_EMAIL>"
expect_equal "Maintainer" "$(dpkg-deb -f "$deb" Maintainer)" "$maintainer"
expect_equal "Homepage" "$(dpkg-deb -f "$deb" Homepage)" "${KTF_PUBLISHER_HOMEPAGE-}"
# The long description: the summary line, then paragraphs.
(($(dpkg-deb -f "$deb" Description | wc -l) > 5)) || fail "the package has no long description"

# ---- safe and conflict-free ----
awk '$2 != "root/root" { print "  " $4 " owned by " $2 }' "$scratch/listing" >"$scratch/owners"
[[ ! -s "$scratch/owners" ]] || fail "entries not owned by root:"$'\n'"$(cat "$scratch/owners")"
awk '$1 !~ /^l/ && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w") { print "  " $1 " " $4 }' \
    "$scratch/listing" >"$scratch/writable"
[[ ! -s "$scratch/writable" ]] || fail "entries writable by others:"$'\n'"$(cat "$scratch/writable")"
# These caches belong to shared-mime-info, desktop-file-utils and the icon theme; a package that carried
# them would clash with those packages and hide every other program's types.
awk '($4 ~ "^/usr/share/mime/" && $4 !~ "^/usr/share/mime/packages/") || $4 ~ /(mimeinfo|icon-theme)\.cache$/ {
         print "  " $4 }' "$scratch/listing" >"$scratch/caches"
[[ ! -s "$scratch/caches" ]] || fail "the package carries generated caches:"$'\n'"$(cat "$scratch/caches")"
# shared-mime-info holds the trigger that registers the file types.
[[ "$(dpkg-deb -f "$deb" Depends)" =~ (^|, )shared-mime-info ]] || fail "Depends lacks shared-mime-info"
# The installed faces that stand in for the Windows faces the captions are sized for.
for font in fonts-liberation fonts-ipafont-mincho fonts-ipafont-gothic; do
    [[ "$(dpkg-deb -f "$deb" Depends)" =~ (^|, )$font(,|$) ]] || fail "Depends lacks $font"
done

finish
