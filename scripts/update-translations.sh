#!/usr/bin/env bash
# Collects every text marked for translation in the sources into po/zarventa.pot and
# merges it into each language's catalogue (po/<language>.po, languages in po/LINGUAS).
#   scripts/update-translations.sh             update po/zarventa.pot and po/*.po
#   scripts/update-translations.sh --pot FILE  only write the collected texts to FILE
# New texts then stand untranslated (and changed ones fuzzy) in the catalogues until a
# translator fills them in; the test translation_catalogues fails until then.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The marking functions: translation/translate.h (Tr, TrN, TrMark) and
# platform/translated_text.h (TrQ, TrQN, for the window's QStrings).
keywords=(--keyword=Tr --keyword=TrN:1,2 --keyword=TrMark --keyword=TrQ --keyword=TrQN:1,2)

collect() {
    local out=$1
    local sources
    sources=$(git ls-files -- 'bitmap/*.cpp' 'bitmap/*.h' 'commands/*.cpp' 'commands/*.h' \
        'files/*.cpp' 'files/*.h' 'cli/*.cpp' 'cli/*.h' 'ui/*.cpp' 'ui/*.h' 'platform/*.cpp' \
        'platform/*.h' 'support/*.cpp' 'support/*.h' ':!:*/testing/*' | sort)
    # File names only, no line numbers: a moved line changes nothing in the catalogues.
    xgettext --language=C++ --from-code=UTF-8 "${keywords[@]}" --add-comments=TRANSLATORS: \
        --add-location=file --sort-by-file --package-name=Zarventa \
        --msgid-bugs-address=zarventa@users.noreply.github.com \
        --copyright-holder="the Zarventa authors" --force-po -o "$out" $sources
    # No creation date: the template changes only when the texts do.
    sed -i -e '/^"POT-Creation-Date:/d' -e 's/charset=CHARSET/charset=UTF-8/' "$out"
}

if [[ "${1:-}" == "--pot" ]]; then
    collect "$2"
    exit 0
fi

collect po/zarventa.pot
while read -r language; do
    [[ -z "$language" || "$language" == \#* ]] && continue
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
        --sort-by-file "po/$language.po" po/zarventa.pot
done <po/LINGUAS
echo "Updated po/zarventa.pot and the catalogues of: $(grep -v '^#' po/LINGUAS | tr '\n' ' ')"
