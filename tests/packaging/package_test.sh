#!/usr/bin/env bash
# Makes the Debian package from a Release build with CPack and checks it as a user and
# as Debian's tools would: its control data, its files, the programs and pages it
# installs, and lintian, appstreamcli and desktop-file-validate on them.
#   tests/packaging/package_test.sh build 1.60
set -uo pipefail

build=$(realpath "$1")
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# expect_equal WHAT ACTUAL EXPECTED
expect_equal() {
    [[ "$2" == "$3" ]] || fail "$1: '$2', expected '$3'"
}

# Lintian's warnings that are left, each with its reason; any other warning or error
# fails the test.
declare -A lintian_warnings_left=(
    # The package is made for users of this program, not uploaded to Debian: there is
    # no "intent to package" bug for its first changelog entry to close.
    [initial-upload-closes-no-bugs]=1
)

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAILED: cpack"
    exit 1
fi
deb="$work/out/zarventa_${version}-1_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { ls "$work/out"; echo "FAILED: no $deb"; exit 1; }
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Control data.
field() { dpkg-deb --field "$deb" "$1"; }
expect_equal Package "$(field Package)" zarventa
expect_equal Version "$(field Version)" "${version}-1"
expect_equal Section "$(field Section)" graphics
expect_equal Priority "$(field Priority)" optional
expect_equal Maintainer "$(field Maintainer)" "The Zarventa developers <dev@zarventa.invalid>"
expect_equal Recommends "$(field Recommends)" "xdg-utils, qt6-translations-l10n"
depends=$(field Depends)
echo "Depends: $depends"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsodium23; do
    grep -qE "^${library//+/\\+} \(>= [0-9]" <<<"${depends//, /$'\n'}" ||
        fail "Depends has no versioned $library"
done
description=$(field Description)
expect_equal "Description's synopsis" "$(head -n1 <<<"$description")" \
    "hide a short text message in the pixels of a picture"
(($(wc -l <<<"$description") >= 4)) || fail "no extended description"
# Both saved formats are named: the description once said that only bitmaps are saved.
grep -q 'Windows bitmaps or PNG' <<<"$(tr '\n' ' ' <<<"$description" | tr -s ' ')" ||
    fail "the description does not say that pictures are saved as bitmaps or PNG"
# libpng reads the PNG kinds that Qt's reader gets wrong.
grep -qE "^libpng16-16 " <<<"${depends//, /$'\n'}" || fail "Depends has no libpng16-16"

# Files: everything under /usr, owned by root, and each file where it belongs.
listing=$(dpkg-deb --contents "$deb")
owners=$(awk '{print $2}' <<<"$listing" | sort -u)
expect_equal owners "$owners" root/root
paths=$(awk '{print $6}' <<<"$listing")
outside=$(grep -vE '^\./(usr/)?$|^\./usr/(bin|share)/|^\./usr/lib/([^/]+/)?(zarventa/)?$' \
    <<<"$paths" | grep -vE '^\./usr/lib/[^/]+/zarventa/zarventa-pictures\.so$' | grep -vE '^\./usr/$')
[[ -z "$outside" ]] || fail "files outside /usr/bin, /usr/share and the picture module: $outside"
grep -q '/usr/local' <<<"$paths" && fail "files in /usr/local"
expected_files=(
    usr/bin/zarventa usr/bin/zarventa-cli
    "$(grep -oE 'usr/lib/[^/]+/zarventa/zarventa-pictures\.so$' <<<"$paths")"
    usr/share/zarventa/HowToUse.txt usr/share/zarventa/License.txt
    usr/share/applications/org.zarventa.Zarventa.desktop
    usr/share/metainfo/org.zarventa.Zarventa.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/zarventa.svg
    usr/share/man/man1/zarventa.1.gz usr/share/man/man1/zarventa-cli.1.gz
    usr/share/bash-completion/completions/zarventa-cli
    usr/share/doc/zarventa/copyright usr/share/doc/zarventa/changelog.Debian.gz
)
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected_files+=("usr/share/icons/hicolor/${size}x${size}/apps/zarventa.png")
done
for language in de fr; do
    expected_files+=("usr/share/locale/$language/LC_MESSAGES/zarventa.mo"
        "usr/share/zarventa/HowToUse.$language.txt" "usr/share/man/$language/man1/zarventa.1.gz"
        "usr/share/man/$language/man1/zarventa-cli.1.gz")
done
for file in "${expected_files[@]}"; do
    grep -qxF "./$file" <<<"$paths" || fail "the package has no /$file"
done
file_count=$(grep -vc '/$' <<<"$paths")
expect_equal "number of files" "$file_count" "${#expected_files[@]}"

# Unpacked: the programs run, without a display, and are stripped.
root="$work/root"
dpkg-deb --extract "$deb" "$root"
expect_equal "zarventa-cli --version" "$("$root/usr/bin/zarventa-cli" --version)" \
    "zarventa-cli $version"
expect_equal "zarventa --version" "$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$root/usr/bin/zarventa" --version)" "zarventa $version"
for program in zarventa zarventa-cli; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
done
module=$(find "$root/usr/lib" -name zarventa-pictures.so)
[[ -n "$module" ]] || fail "the package has no picture module"
file "$module" | grep -q ', stripped' || fail "the picture module is not stripped"
# zarventa-cli links no Qt itself; it reads a PNG through its module.
readelf -d "$root/usr/bin/zarventa-cli" | grep -q 'NEEDED.*Qt' && fail "zarventa-cli links Qt"
expect_equal "zarventa-cli capacity of a PNG" \
    "$("$root/usr/bin/zarventa-cli" capacity "$root/usr/share/icons/hicolor/16x16/apps/zarventa.png")" \
    "61"

# The icons have the sizes of their folders.
for size in "${sizes[@]}"; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/zarventa.png"
    file "$png" | grep -q "PNG image data, $size x $size," || fail "icon: $(file "$png")"
done

# The manual pages render without a warning (as lintian renders them), and name every
# option of their program's help.
for program in zarventa zarventa-cli; do
    page="$root/usr/share/man/man1/$program.1.gz"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man -l $program.1.gz: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
    grep -q "^NAME" <<<"$text" || fail "$program.1.gz does not render"
    help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --help)
    while read -r option; do
        grep -qe "$option" <<<"$text" || fail "$program.1 does not name $option"
    done < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
done

# The translations: each language's catalogue, guide and manual pages, which render
# without a warning and name every option of their program's help, as the English do.
for language in de fr; do
    [[ -s "$root/usr/share/locale/$language/LC_MESSAGES/zarventa.mo" ]] ||
        fail "no $language catalogue"
    [[ -s "$root/usr/share/zarventa/HowToUse.$language.txt" ]] || fail "no $language guide"
    for program in zarventa zarventa-cli; do
        page="$root/usr/share/man/$language/man1/$program.1.gz"
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [[ -z "$warnings" ]] || fail "man -l $language/$program.1.gz: $warnings"
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
        help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --help)
        while read -r option; do
            grep -qe "$option" <<<"$text" || fail "$language/$program.1 does not name $option"
        done < <(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
    done
done

# Debian's changelog names this package's version; the AppStream release is this version.
zcat "$root/usr/share/doc/zarventa/changelog.Debian.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
expect_equal "changelog.Debian version" "$changelog_version" "${version}-1"
metainfo="$root/usr/share/metainfo/org.zarventa.Zarventa.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "<launchable type=\"desktop-id\">org.zarventa.Zarventa.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
grep -q "MIT License" "$root/usr/share/doc/zarventa/copyright" || fail "copyright has no MIT licence"

# bash-completion finds the completion where the package puts it.
loaded=$(XDG_DATA_DIRS="$root/usr/share" bash -c \
    'source /usr/share/bash-completion/bash_completion && __load_completion zarventa-cli &&
     complete -p zarventa-cli' 2>&1)
expect_equal "bash-completion" "$loaded" "complete -F _zarventa_cli zarventa-cli"

# The validators.
if ! appstream=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    fail "appstreamcli validate: $appstream"
fi
echo "appstreamcli validate --no-net: $(tail -n1 <<<"$appstream")"
desktop=$(desktop-file-validate "$root/usr/share/applications/org.zarventa.Zarventa.desktop" 2>&1)
grep -qE 'error:|warning:' <<<"$desktop" && fail "desktop-file-validate: $desktop"

lintian_output=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges')
echo "lintian:"
echo "$lintian_output"
while read -r kind _ tag _; do
    case $kind in
        E:) fail "lintian error $tag" ;;
        W:) [[ -n ${lintian_warnings_left[$tag]:-} ]] || fail "lintian warning $tag" ;;
    esac
done <<<"$lintian_output"

if ((failures > 0)); then
    echo "$failures failed"
    exit 1
fi
echo "ok"
