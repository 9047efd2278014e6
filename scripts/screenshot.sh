#!/usr/bin/env bash
# Takes the screenshot of the main window shown in the README (docs/images/main-window.png): starts the
# built application on a virtual display with fresh settings, registers two keys, selects a sample file
# and captures the window.
#   scripts/screenshot.sh [BUILD_DIR]     (default: build)
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
[[ -x "$build/bin/keytwine" ]] || { echo "no $build/bin/keytwine: build first (cmake --build build)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/Documents" "$top/docs/images"
printf 'Keytwine keeps this report safe with two keys.\r\nQuarter: 4\r\nTotal: 1,234,567\r\n' \
    >"$work/Documents/Quarterly report.txt"
printf 'Minutes of the meeting\r\n' >"$work/Documents/Minutes.txt"

cat >"$work/steps.sh" <<STEPS
set -euo pipefail
source "$top/tests/app/xdotool_helpers.sh"
"$build/bin/keytwine" &
app=\$!
trap 'kill \$app 2>/dev/null || true' EXIT
dismiss_notice || fail "no notice at first start"
win="\$(main_window)" || fail "main window not shown"
register_keys "\$win" "abcdefgh12345678" "qrstuvwxyz0123456789ab"
click_twips "\$win" 1500 4020          # the second file: Quarterly report.txt
sleep 0.3
xdotool mousemove 0 0
sleep 0.5
eval "\$(xdotool getwindowgeometry --shell "\$win")"
import -window root -crop "\${WIDTH}x\${HEIGHT}+\${X}+\${Y}" +repage "$top/docs/images/main-window.png"
STEPS

cd "$work/Documents"
XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 LANGUAGE=en LC_ALL=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/steps.sh"
echo "wrote $top/docs/images/main-window.png"
