#!/usr/bin/env bash
# Installs the Debian packages that a build needs, and nothing that is already there.
#   scripts/setup.sh run      packages to build and run the program
#   scripts/setup.sh package  those plus what making the Debian package needs
#   scripts/setup.sh test     all of those plus what the test suite, benchmarks and fuzzers
#                             need
set -euo pipefail

# rsvg-convert (librsvg2-bin) renders the icon's sizes; libsodium-dev gives protected messages
# their cryptography (found through pkg-config); libpng-dev reads the PNG kinds that Qt
# misreads.
# gettext's msgfmt compiles the translations' catalogues (the runtime is glibc's);
# qt6-translations-l10n holds Qt's own texts in other languages.
run_packages=(cmake g++ ninja-build pkg-config qt6-base-dev libpng-dev librsvg2-bin libsodium-dev
    gettext qt6-translations-l10n)
# CPack's dependency list comes from dpkg-shlibdeps (dpkg-dev), which it runs on the
# programs that file(1) finds.
package_packages=(dpkg-dev file)
# zlib (zlib1g-dev) measures a PNG's compressed text before any reader inflates it.
run_packages+=(zlib1g-dev)
test_packages=(googletest libgtest-dev libgmock-dev libbenchmark-dev imagemagick python3-pil
    xvfb x11-utils clang libclang-rt-14-dev clang-tidy clang-format fonts-dejavu-core time desktop-file-utils
    lintian appstream man-db bash-completion python3 python3-xlib bubblewrap dbus-daemon ccache
    python3-pyatspi at-spi2-core dbus-bin python3-nacl weston qt6-wayland pngcheck locales)

case "${1:-run}" in
    run) wanted=("${run_packages[@]}") ;;
    package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|package|test" >&2; exit 1 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Other builds may be installing at the same time: wait for their lock.
lock=(-o DPkg::Lock::Timeout=300)
# A fresh machine may have no package lists yet, or stale ones.
if ! apt-cache show "${missing[@]}" >/dev/null 2>&1; then
    as_root apt-get "${lock[@]}" update
fi
as_root apt-get "${lock[@]}" install -y --no-install-recommends "${missing[@]}"
