#!/usr/bin/env bash
# Builds libsodium for 64-bit Windows as a static library from Debian's own source package, with the
# mingw-w64 cross compiler. Debian ships no Windows build of it.
#
#   build-sodium-windows.sh WORK PREFIX [JOBS [LAUNCHER]]
#
# WORK holds a private apt configuration (one deb-src line for Debian 12, its own lists and cache: the
# machine's apt configuration and lists are neither read nor changed), the unpacked source and the build.
# apt-get source checks the downloaded files against the signed archive index as usual. Each step leaves a
# stamp in WORK, so a second run reuses what the first fetched and configured. PREFIX receives
# include/sodium.h, include/sodium/ and lib/libsodium.a. LAUNCHER (ccache, say) goes before the compiler.
set -euo pipefail

work="$1"
prefix="$2"
jobs="${3:-2}"
launcher="${4:-}"
host=x86_64-w64-mingw32
suite=bookworm
started=$SECONDS

mkdir -p "$work"
work="$(cd "$work" && pwd)"
mkdir -p "$prefix"
prefix="$(cd "$prefix" && pwd)"
log="$work/build.log"

# Runs a step quietly into the log; on failure shows the end of the log.
step() { # step DESCRIPTION COMMAND...
    local what="$1"
    shift
    echo "libsodium for Windows: $what" >&2
    if ! "$@" >>"$log" 2>&1; then
        echo "libsodium for Windows: $what failed; the end of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

apt_dir="$work/apt"
apt_options=(
    -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
    -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    # The files land in this build folder, which apt's unprivileged download user may not be able to write.
    -o "APT::Sandbox::User=$(id -un)"
)

fetch() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
        >"$apt_dir/sources.list"
    rm -rf "$work/source"
    mkdir -p "$work/source"
    apt-get "${apt_options[@]}" -q update
    (cd "$work/source" && apt-get "${apt_options[@]}" -q source libsodium)
}

# The unpacked tree, with Debian's patches applied, as apt-get source left it.
source_tree() {
    local trees=("$work"/source/libsodium-*/)
    [[ ${#trees[@]} == 1 && -d "${trees[0]}" ]] || {
        echo "libsodium for Windows: no single unpacked source in $work/source" >&2
        exit 1
    }
    echo "${trees[0]%/}"
}

if [[ ! -e "$work/fetched.stamp" ]]; then
    : >"$log"
    step "fetching Debian's source package" fetch
    touch "$work/fetched.stamp"
fi
tree="$(source_tree)"

# Debian's source carries no generated configure script; its own build regenerates it the same way.
if [[ ! -e "$work/generated.stamp" ]]; then
    step "generating configure" autoreconf -fi "$tree"
    touch "$work/generated.stamp"
fi

configure() (
    rm -rf "$work/build"
    mkdir -p "$work/build"
    cd "$work/build"
    # No stack protector: with mingw-w64 it would need the compiler's libssp DLL.
    "$tree/configure" --host="$host" --prefix="$prefix" --disable-shared --enable-static --disable-ssp \
        --disable-dependency-tracking CC="${launcher:+$launcher }$host-gcc" CFLAGS="-O2"
)
if [[ ! -e "$work/configured.stamp" ]]; then
    step "configuring for $host" configure
    touch "$work/configured.stamp"
fi

# The library and its headers only; libsodium's own tests are not built.
step "building with $jobs jobs" make -C "$work/build/src/libsodium" -j "$jobs"
step "installing into $prefix" make -C "$work/build/src/libsodium" install
echo "libsodium for Windows: $(basename "$tree") ready in $prefix/lib/libsodium.a ($((SECONDS - started)) s)" >&2
