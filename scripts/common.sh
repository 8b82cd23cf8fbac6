# Shared by the project's scripts: installing what is missing, and building.
# shellcheck shell=bash

BILIMOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BILIMOR_BUILD="$BILIMOR_ROOT/build"

# What building and testing need: Hunspell and its Russian dictionary give the word forms.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libicu-dev fonts-dejavu-core pkg-config libhunspell-dev hunspell-ru)
# What the tests need beyond building: sdcv reads back the StarDict export.
TEST_PACKAGES=(sdcv)
# What showing the viewer without a display needs.
DISPLAY_PACKAGES=(xvfb xauth imagemagick xdotool x11-xkb-utils)
# What making the Debian package, and checking it and the installed program, needs.
PACKAGE_PACKAGES=(dpkg-dev file gzip desktop-file-utils appstream)
# What checks the package beyond that: scripts/package runs it.
PACKAGE_CHECK_PACKAGES=(lintian)
# What the benchmarks need beyond building.
BENCH_PACKAGES=(hunspell-ru locales coreutils grep sdcv stardict-tools)
# What the sanitizer build and the fuzz targets need beyond building: clang with its sanitizer
# runtimes and libFuzzer.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev libfuzzer-14-dev)
# What the format check needs.
FORMAT_PACKAGES=(clang-format-14)

# ensure_packages PACKAGE...: installs the Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "These packages are missing and sudo is not available: ${missing[*]}" >&2
            echo "Install them as root, then run this again." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build: configures (once) and builds everything in build/.
build() {
    build_preset default
}

# build_preset PRESET [TARGET...]: configures (once) and builds the preset's folder, all of it or
# the targets given.
build_preset() {
    local preset="$1"
    shift
    local folder="$BILIMOR_ROOT/build"
    [ "$preset" = default ] || folder="$BILIMOR_ROOT/build-$preset"
    cd "$BILIMOR_ROOT" || return 1
    if [ ! -f "$folder/CMakeCache.txt" ]; then
        cmake --preset "$preset" -G Ninja || return 1
    fi
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}"
}
