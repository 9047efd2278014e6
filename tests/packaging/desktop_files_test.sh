#!/usr/bin/env bash
# The desktop files as the package installs them: each passes its ecosystem's validator, they agree on the
# identifier and on the file types, and every icon they name exists in every size.
#   desktop_files_test.sh STAGED-ROOT PACKAGE-FOLDER
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
require_tools desktop-file-validate appstreamcli update-mime-database xmllint dpkg-deb od
root="$1"
deb="$(the_package "$2")"
share="$root/usr/share"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"
mime_info="$share/mime/packages/$app_id.xml"
hicolor="$share/icons/hicolor"
for file in "$desktop" "$metainfo" "$mime_info"; do
    [[ -f "$file" ]] || { echo "FAIL: the package has no ${file#"$root"}" >&2; exit 1; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# ---- validators ----
# desktop-file-validate fails on errors only; its warnings name real faults too.
if ! out="$(desktop-file-validate "$desktop" 2>&1)" || grep -qiE 'error|warning' <<<"$out"; then
    fail "desktop-file-validate: $out"
fi
out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
# update-mime-database is the reader of the MIME-info file; it reports what it cannot use on stderr.
mkdir -p "$scratch/mime/packages"
cp "$mime_info" "$scratch/mime/packages/"
if ! out="$(XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1 >/dev/null)" || [[ -n "$out" ]]; then
    fail "update-mime-database: $out"
fi

# ---- one identifier, one list of file types ----
entry() { sed -n "s/^$1=//p" "$desktop"; }
meta() { xmllint --xpath "string($1)" "$metainfo"; }
expect_equal "desktop entry Icon" "$(entry Icon)" "$app_id"
expect_equal "metainfo id" "$(meta //component/id)" "$app_id"
expect_equal "metainfo launchable" "$(meta '//launchable[@type="desktop-id"]')" "$app_id.desktop"
# A file manager hands the file over through a field code; without one the file is dropped.
exec_line="$(entry Exec)"
[[ "$exec_line" =~ %[fFuU] ]] || fail "Exec='$exec_line' takes no file"
program="${exec_line%% *}"
[[ -x "$root/usr/bin/$program" || -L "$root/usr/bin/$program" ]] || fail "Exec runs '$program', not in usr/bin"

declared="$(mime_types_of "$mime_info" | sort)"
[[ -n "$declared" ]] || fail "$app_id.xml declares no type"
expect_equal "desktop entry MimeType" "$(entry MimeType | tr ';' '\n' | sed '/^$/d' | sort)" "$declared"
provided="$(xmllint --xpath '//provides/mediatype' "$metainfo" | sed 's/<[^>]*>/ /g' | tr -s ' ' '\n' | sed '/^$/d' | sort)"
expect_equal "metainfo mediatypes" "$provided" "$declared"

# ---- both languages ----
for type in $declared; do
    type_xpath="//*[local-name()=\"mime-type\"][@type=\"$type\"]/*[local-name()=\"comment\"]"
    for lang in en ja; do
        if [[ $lang == en ]]; then selector='[not(@xml:lang)]'; else selector="[@xml:lang=\"$lang\"]"; fi
        [[ -n "$(xmllint --xpath "string($type_xpath$selector)" "$mime_info")" ]] || fail "$type: no $lang comment"
    done
done
for element in summary 'description/p'; do
    [[ -n "$(meta "//$element[@xml:lang=\"ja\"]")" ]] || fail "metainfo: no Japanese $element"
done
version="$(dpkg-deb -f "$deb" Version)"
expect_equal "metainfo release" "$(meta '//releases/release/@version')" "${version%-*}"

# ---- the publisher's addresses: those the build was given (KTF_PUBLISHER_*), none made up ----
expect_equal "metainfo homepage" "$(meta '//url[@type="homepage"]')" "${KTF_PUBLISHER_HOMEPAGE-}"
expect_equal "metainfo bug tracker" "$(meta '//url[@type="bugtracker"]')" "${KTF_PUBLISHER_BUG_TRACKER-}"
expect_equal "metainfo screenshot" "$(meta '//screenshots/screenshot/image')" "${KTF_PUBLISHER_SCREENSHOT-}"
expect_equal "metainfo addresses" "$(meta 'count(//url)')" \
    "$(printf '%s\n' "${KTF_PUBLISHER_HOMEPAGE-}" "${KTF_PUBLISHER_BUG_TRACKER-}" | grep -c . || true)"
expect_equal "metainfo licences" "$(meta //project_license) $(meta //metadata_license)" "MIT MIT"

# ---- icons ----
check_png() {  # FILE SIZE
    local header
    [[ -f "$1" ]] || { fail "missing ${1#"$root"}"; return; }
    # The PNG signature, then the IHDR chunk's width and height as 32-bit big-endian numbers.
    header="$(od -An -tu1 -N24 "$1" | tr -s ' \n' ' ')"
    read -r -a b <<<"$header"
    [[ "${b[*]:0:4}" == "137 80 78 71" ]] || { fail "${1#"$root"} is not a PNG"; return; }
    local width=$(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19]))
    local height=$(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]))
    [[ $width == "$2" && $height == "$2" ]] || fail "${1#"$root"} is ${width}x$height, not $2x$2"
}
icons=("apps/$app_id")
for type in $declared; do icons+=("mimetypes/${type//\//-}"); done
for icon in "${icons[@]}"; do
    svg="$hicolor/scalable/$icon.svg"
    if [[ -f "$svg" ]]; then
        xmllint --noout "$svg" 2>/dev/null || fail "${svg#"$root"} is not well-formed"
    else
        fail "missing ${svg#"$root"}"
    fi
    for size in "${icon_sizes[@]}"; do check_png "$hicolor/${size}x$size/$icon.png" "$size"; done
done

finish
