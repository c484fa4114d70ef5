#!/usr/bin/env python3
"""The guides and manual pages name each menu item as the window shows it in their
language: every "Menu > Item" path of HowToUse.<language>.txt and of the pages under
docs/man/<language>/ is a top menu's caption and one of its items' captions from
po/<language>.po (English: the texts of the sources), without the access key's "&".

    document_captions_test.py SOURCE_DIR
"""
import re
import sys
from pathlib import Path

SOURCE = Path(sys.argv[1])
TOP_MENUS = ["&File", "F&unction", "&Help"]


def catalogue(language):
    """English caption -> translated caption, for every text with an access key."""
    text = (SOURCE / "po" / f"{language}.po").read_text(encoding="utf-8")
    captions = {}
    for block in text.split("\n\n"):
        msgid = re.search(r'^msgid ((?:".*"\n?)+)', block, re.M)
        msgstr = re.search(r'^msgstr ((?:".*"\n?)+)', block, re.M)
        if msgid and msgstr:
            english, translated = ("".join(re.findall(r'"(.*)"', m.group(1))) for m in (msgid, msgstr))
            if "&" in english:
                captions[english] = translated
    return captions


def shown(caption):
    """A caption as the documents write it: no access key, no closing ellipsis."""
    return caption.replace("&", "").rstrip("…").rstrip(".")


def documents(language):
    suffix = "" if language == "en" else f".{language}"
    folder = SOURCE / "docs" / "man" / ("" if language == "en" else language)
    guide = (SOURCE / "docs" / f"HowToUse{suffix}.txt").read_text(encoding="utf-8")
    yield f"HowToUse{suffix}.txt", " ".join(guide.split())
    for page in sorted(folder.glob("*.1.in")):
        # The menu paths of a page stand on its bold lines.
        bold = [line[3:] for line in page.read_text(encoding="utf-8").splitlines()
                if line.startswith(".B ")]
        yield str(page.relative_to(SOURCE)), " | ".join(b.replace("\\-", "-") for b in bold)


def main():
    failures = []
    checked = 0
    for language in ["en", "de", "fr"]:
        captions = catalogue("de") if language == "en" else catalogue(language)
        if language == "en":
            captions = {english: english for english in captions}
        tops = [shown(captions[top]) for top in TOP_MENUS]
        items = sorted({shown(c) for c in captions.values()}, key=len, reverse=True)
        for name, text in documents(language):
            for match in re.finditer(r"\b(%s) > " % "|".join(map(re.escape, tops)), text):
                rest = text[match.end():]
                if not any(rest.startswith(item) and not rest[len(item):len(item) + 1].isalpha()
                           for item in items):
                    failures.append(f"{name}: \"{match.group(1)} > {rest[:40]}...\" names no "
                                    f"menu item of the window in {language}")
                checked += 1
    for failure in failures:
        print("FAIL:", failure)
    print(f"{checked} menu paths checked, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
