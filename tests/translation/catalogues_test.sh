#!/usr/bin/env bash
# The catalogues are complete: every text marked in the sources stands in po/zarventa.pot
# and is translated in every language of po/LINGUAS, and no catalogue holds a fuzzy,
# untranslated or obsolete entry, nor one whose text has left the sources.
#   catalogues_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# The texts that REF has and DEF lacks, as msgcmp lists them; nothing when none.
missing() {
    local def=$1 ref=$2 said
    said=$(msgcmp --use-untranslated --use-fuzzy "$def" "$ref" 2>&1) || echo "$said"
}

"$source_dir/scripts/update-translations.sh" --pot "$scratch/fresh.pot" || fail "xgettext failed"
echo "texts marked in the sources: $(($(grep -c '^msgid ' "$scratch/fresh.pot") - 1))"

if [[ -n "$(missing "$source_dir/po/zarventa.pot" "$scratch/fresh.pot")" ]]; then
    missing "$source_dir/po/zarventa.pot" "$scratch/fresh.pot"
    fail "po/zarventa.pot lacks texts of the sources: run scripts/update-translations.sh"
fi

while read -r language; do
    [[ -z "$language" || "$language" == \#* ]] && continue
    po="$source_dir/po/$language.po"
    statistics=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) ||
        fail "$language: msgfmt --check: $statistics"
    echo "$language: $statistics"
    [[ "$statistics" == *fuzzy* ]] && fail "$language: fuzzy entries"
    [[ "$statistics" == *untranslated* ]] && fail "$language: untranslated entries"
    grep -q '^#~' "$po" && fail "$language: obsolete entries (#~): remove them"
    lacking=$(missing "$po" "$scratch/fresh.pot")
    if [[ -n "$lacking" ]]; then
        echo "$lacking"
        fail "$language: texts of the sources missing: run scripts/update-translations.sh and translate them"
    fi
    vanished=$(missing "$scratch/fresh.pot" "$po")
    if [[ -n "$vanished" ]]; then
        echo "$vanished"
        fail "$language: entries whose text is no longer in the sources"
    fi
done <"$source_dir/po/LINGUAS"

exit $failed
