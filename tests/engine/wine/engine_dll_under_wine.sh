#!/usr/bin/env bash
# Runs the engine's job table twice, with the Linux library and, under Wine with the Japanese ANSI code page
# (932), with ktfengine.dll loaded by name, and compares the runs: every record (calls, rates, byte counts,
# names, times) and every file left, name for name and byte for byte. Then runs a program linked with the
# DLL's import library, and with it seals a file that the Linux library opens, and opens one the Linux
# library sealed (sealed files differ each time, so they are not compared).
#
#   engine_dll_under_wine.sh DRIVER WINDOWS_DIR HEADER LINKED
#
# DRIVER, LINKED: the driver and the linked program built for Linux. WINDOWS_DIR: the Windows stub,
# ktfengine.dll, engine_dll_driver.exe and engine_dll_linked.exe. One Wine prefix in a temporary folder
# serves one Wine session.
set -euo pipefail

driver="$1" windows="$2" header="$3" linux_linked="$4"
here="$(dirname "$0")"

source "$(dirname "$0")/../../support/wine_session.sh"

bash "$here/header_exports.sh" "$header" >"$work/names.txt"
for side in linux windows; do
    mkdir "$work/$side"
    cp "$windows/ktfunseal.exe" "$work/$side/"
done

started=$SECONDS
"$driver" "$work/linux" "$work/names.txt" || { echo "FAIL: the run with the Linux library"; exit 1; }
echo "Linux run: $((SECONDS - started)) s"

# Wine takes its ANSI code page from the locale: a Japanese one, built for this run only.
mkdir "$work/locale"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" ||
    { echo "FAIL: cannot build the ja_JP.UTF-8 locale (Debian package locales)"; exit 1; }

started=$SECONDS
wineboot -i </dev/null >/dev/null 2>&1
LOCPATH="$work/locale" LC_ALL=ja_JP.UTF-8 wine "$windows/engine_dll_driver.exe" \
    "$(winepath -w "$work/windows")" "$(winepath -w "$work/names.txt")" </dev/null ||
    { echo "FAIL: the run with ktfengine.dll under Wine"; exit 1; }
linked="$(wine "$windows/engine_dll_linked.exe" </dev/null | tr -d '\r')" ||
    { echo "FAIL: the program linked with the import library: $linked"; exit 1; }
[[ "$linked" == "Ver1.09 1 F" ]] || { echo "FAIL: the program linked with the import library printed: $linked"; exit 1; }
echo "Wine run: $((SECONDS - started)) s"

# Sealed files through the exports: the DLL opens the Linux library's file, and the Linux library the DLL's.
sealed="$work/sealed"
mkdir -p "$sealed/linux" "$sealed/windows"
head -c 150001 /dev/urandom >"$sealed/Report.txt"
for side in linux windows; do cp "$sealed/Report.txt" "$sealed/$side/"; done
keys=("Zk/Q.w" "key-22")
linux_name="$("$linux_linked" seal "$sealed/linux/Report.txt" "${keys[@]}")" ||
    { echo "FAIL: the Linux library did not seal"; exit 1; }
windows_name="$(wine "$windows/engine_dll_linked.exe" seal "$(winepath -w "$sealed/windows/Report.txt")" "${keys[@]}" </dev/null |
    tr -d '\r')" || { echo "FAIL: ktfengine.dll did not seal"; exit 1; }
for side in linux windows; do rm "$sealed/$side/Report.txt"; done
mv "$sealed/linux/$linux_name" "$sealed/windows/"
mv "$sealed/windows/$windows_name" "$sealed/linux/"
restored="$(wine "$windows/engine_dll_linked.exe" unseal "$(winepath -w "$sealed/windows/$linux_name")" "${keys[@]}" </dev/null |
    tr -d '\r')" || { echo "FAIL: ktfengine.dll did not open the Linux library's sealed file"; exit 1; }
[[ "$restored" == Report.txt ]] || { echo "FAIL: ktfengine.dll restored the name '$restored'"; exit 1; }
restored="$("$linux_linked" unseal "$sealed/linux/$windows_name" "${keys[@]}")" ||
    { echo "FAIL: the Linux library did not open ktfengine.dll's sealed file"; exit 1; }
[[ "$restored" == Report.txt ]] || { echo "FAIL: the Linux library restored the name '$restored'"; exit 1; }
for side in linux windows; do
    cmp "$sealed/Report.txt" "$sealed/$side/Report.txt" || { echo "FAIL: the $side side's restored file differs"; exit 1; }
done
echo "sealed files open across the systems"
rm -rf "$sealed"

# The long-path case's folder is as long as each platform's root allows; only its record is compared.
if ! diff -r -x 'long-path-padding*' "$work/linux" "$work/windows"; then
    echo "FAIL: the runs differ (< Linux, > Windows)"
    exit 1
fi
echo "the runs agree: $(find "$work/windows" -type f | wc -l) files"
