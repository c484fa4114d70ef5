#!/usr/bin/env bash
# Compiles the German and French locales that the translation tests run in into a folder
# of the build (read through LOCPATH), so that they need neither root nor a change to the
# machine's locales. Without localedef or the locales' sources it makes nothing, and the
# tests that need them say that they were skipped.
#   make_test_locales.sh FOLDER
set -uo pipefail
folder=$1
mkdir -p "$folder"
if ! command -v localedef >/dev/null; then
    echo "localedef is missing (Debian package locales): the translation tests will skip"
    exit 0
fi
for locale in de_DE fr_FR; do
    [[ -f "$folder/$locale.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ]] && continue
    localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8" ||
        echo "localedef could not make $locale.UTF-8: the tests in it will skip"
done
exit 0
