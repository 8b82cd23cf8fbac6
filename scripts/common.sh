# Shared by the project's scripts: installing what is missing, and building.
# shellcheck shell=bash

BILIMOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BILIMOR_BUILD="$BILIMOR_ROOT/build"

# What building and testing need: Hunspell and its Russian dictionary give the word forms.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libicu-dev fonts-dejavu-core pkg-config libhunspell-dev hunspell-ru)
# What the tests need beyond building: sdcv reads back the StarDict export.
TEST_PACKAGES=(sdcv xclip)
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
# What the ThreadSanitizer build needs beyond building: clang with its sanitizer runtimes.
TSAN_PACKAGES=(clang-14 libclang-rt-14-dev)
# What the format check needs.
FORMAT_PACKAGES=(clang-format-14)
# What CI adds: ccache, which every build compiles through once it is installed.
CI_PACKAGES=(ccache)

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

# preset_folder PRESET: the build folder of a preset (build/ for the default one).
preset_folder() {
    if [ "$1" = default ]; then
        echo "$BILIMOR_ROOT/build"
    else
        echo "$BILIMOR_ROOT/build-$1"
    fi
}

# configure_preset PRESET: configures the preset's folder once. When BILIMOR_WARNINGS_AS_ERRORS is
# set in the environment (ON or OFF), the folder is configured again whenever its cache holds
# another value, so that `BILIMOR_WARNINGS_AS_ERRORS=ON scripts/test` fails on any warning, as CI
# does, also in a folder that was built without. BILIMOR_DEBUG_INFO=lines, at the first configure,
# keeps only the line tables of the debug information (-g1), which the stack traces of the
# sanitizers need, and compiles faster: CI debugs nothing.
configure_preset() {
    local preset="$1"
    local folder
    folder="$(preset_folder "$preset")"
    local options=()
    if [ -n "${BILIMOR_WARNINGS_AS_ERRORS:-}" ]; then
        options+=("-DBILIMOR_WARNINGS_AS_ERRORS=$BILIMOR_WARNINGS_AS_ERRORS")
    fi
    case "${BILIMOR_DEBUG_INFO:-full}" in
    full) ;;
    lines) [ -f "$folder/CMakeCache.txt" ] || options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
    *)
        echo "BILIMOR_DEBUG_INFO is full or lines, not $BILIMOR_DEBUG_INFO" >&2
        return 1
        ;;
    esac
    cd "$BILIMOR_ROOT" || return 1
    if [ -f "$folder/CMakeCache.txt" ]; then
        [ -n "${BILIMOR_WARNINGS_AS_ERRORS:-}" ] || return 0
        grep -qx "BILIMOR_WARNINGS_AS_ERRORS:BOOL=$BILIMOR_WARNINGS_AS_ERRORS" "$folder/CMakeCache.txt" && return 0
    fi
    cmake --preset "$preset" -G Ninja "${options[@]}"
}

# build_preset PRESET [TARGET...]: configures (once) and builds the preset's folder, all of it or
# the targets given.
build_preset() {
    local preset="$1"
    shift
    configure_preset "$preset" || return 1
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build --preset "$preset" "${targets[@]}"
}
