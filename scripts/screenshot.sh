#!/usr/bin/env bash
# Takes the pictures of the main window shown in the README, in English (docs/images/main-window.png) and
# in Japanese (docs/images/main-window-ja.png): starts the built application on a virtual display with
# fresh settings, registers two keys, selects a sample file, runs one encryption so that the log has a
# line, and captures the window.
#   scripts/screenshot.sh [BUILD_DIR]     (default: build)
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
[[ -x "$build/bin/keytwine" ]] || { echo "no $build/bin/keytwine: build first (cmake --build build)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$top/docs/images"

# shoot LANGUAGE PICTURE NOTICE_TITLE THEORY_FORM_TITLE KEYWORD_FORM_TITLE
shoot() {
    local language="$1" picture="$2"
    rm -rf "$work/config" "$work/Documents"
    mkdir -p "$work/config" "$work/Documents"
    printf 'Keytwine keeps this report safe with two keys.\r\nQuarter: 4\r\nTotal: 1,234,567\r\n' \
        >"$work/Documents/Report.txt"
    printf 'Minutes of the meeting\r\n' >"$work/Documents/Minutes.txt"
    cat >"$work/steps.sh" <<STEPS
set -euo pipefail
source "$top/tests/app/xdotool_helpers.sh"
"$build/bin/keytwine" &
app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
dismiss_notice "$3" || fail "no notice at first start"
win="\$(main_window)" || fail "main window not shown"
register_keys "\$win" "abcdefgh12345678" "qrstuvwxyz0123456789ab" "$4" "$5"
click_twips "\$win" 1500 3820          # the first file: Minutes.txt
sleep 0.3
click_twips "\$win" 6900 7020          # Encrypt at the sealed level: the log gets its line, the output is selected
wait_sealed "$work/Documents/*.KT4" >/dev/null || fail "no sealed file"
sleep 0.5
click_twips "\$win" 1500 4020          # the second file: Report.txt
sleep 0.3
xdotool mousemove 0 0
sleep 0.5
eval "\$(xdotool getwindowgeometry --shell "\$win")"
import -window root -crop "\${WIDTH}x\${HEIGHT}+\${X}+\${Y}" +repage "$picture"
STEPS
    (cd "$work/Documents" &&
        XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 LANGUAGE="$language" LC_ALL=C.UTF-8 \
            xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/steps.sh")
    echo "wrote $picture"
}

shoot en "$top/docs/images/main-window.png" Notice 'Encrypt Theory Selection Password' 'Encrypt Key Word'
shoot ja "$top/docs/images/main-window-ja.png" 確認 暗号化方式パスワード登録 暗号化キーワード登録
