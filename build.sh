#!/usr/bin/env bash
# Set-up for a Debian 12 machine: installs what is missing, configures and builds,
# then either starts the tool (run) or runs every test headless (test).
#   ./build.sh run     build and start the tool
#   ./build.sh test    build and run all tests
# Extra CMake settings can be passed in QN_CMAKE_ARGS, e.g.
#   QN_CMAKE_ARGS="-DQN_DISPLAY_NAME=Acme -DQN_SANITIZE=ON" ./build.sh test
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build_dir="${QN_BUILD_DIR:-$here/build}"

packages=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libicu-dev
    libhunspell-dev hunspell-de-de hunspell-de-at hunspell-de-ch hunspell-en-us
    libmythes-dev mythes-de mythes-en-us
    libfreeimage-dev
    adwaita-icon-theme
)
test_packages=(
    libreoffice-writer-nogui
    fonts-dejavu-core fonts-opensymbol
    poppler-utils
    unrtf
    xvfb dbus-daemon dbus-bin at-spi2-core
    # The format check of .ci/run, and the fuzz targets (HACKING.md).
    clang-format-14 clang-14 libclang-rt-14-dev
)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

configure_and_build() {
    local generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        # shellcheck disable=SC2086
        cmake -S "$here" -B "$build_dir" "${generator[@]}" ${QN_CMAKE_ARGS:-} >/dev/null
    elif [ -n "${QN_CMAKE_ARGS:-}" ]; then
        # shellcheck disable=SC2086
        cmake "$build_dir" ${QN_CMAKE_ARGS} >/dev/null
    fi
    cmake --build "$build_dir" --parallel "$(nproc)"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    configure_and_build
    exec "$build_dir/brandtile/OEMBrandTileCreator"
    ;;
test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    configure_and_build
    runtime_dir="$(mktemp -d)"
    chmod 700 "$runtime_dir"
    trap 'rm -rf "$runtime_dir"' EXIT
    export XDG_RUNTIME_DIR="$runtime_dir" QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
