#!/usr/bin/env python3
"""Writes assets/tables/PictureName.txt: the name of every tile picture in the ten interface
languages, which the game speaks when a tile has the focus.

The pictures are the package's image items "s_i" (set s, picture i) with an "emoji" member. Each
name is CLDR's text-to-speech short name of that emoji (Debian's unicode-cldr-core,
/usr/share/unicode/cldr/common/annotations and annotationsDerived), unless mends.tsv beside this
script gives one; the table's Source column says which. Run it again after a set changes:

    python3 tools/picture_names/generate.py [--cldr DIR] [--check]

--check writes nothing and fails when the checked-in table differs from what it would write.
"""
import argparse
import json
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / 'assets/tables/PictureName.txt'
PACKAGE = ROOT / 'assets/ui/Game/package.json'
MENDS = Path(__file__).with_name('mends.tsv')
# Some locales' names start with a direction mark; the game lays out its texts itself.
BIDI = re.compile('[\u200e\u200f\u202a-\u202e\u2066-\u2069]')

# The interface languages in the order of the game's tables, with their CLDR locales.
LANGUAGES = [
    ('English', '英语', 'en'),
    ('ChineseSimplified', '简体中文', 'zh'),
    ('ChineseTraditional', '繁体中文', 'zh_Hant'),
    ('Russian', '俄语', 'ru'),
    ('French', '法语', 'fr'),
    ('Spanish', '西班牙语', 'es'),
    ('Japanese', '日语', 'ja'),
    ('Arabic', '阿拉伯语', 'ar'),
    ('Korean', '韩语', 'ko'),
    ('Portuguese', '葡萄牙语', 'pt'),
]


def short_names(cldr, locale):
    """emoji (without variation selectors) -> CLDR's text-to-speech name in that locale."""
    names = {}
    for folder in ('annotations', 'annotationsDerived'):
        path = Path(cldr) / folder / f'{locale}.xml'
        if not path.exists():
            continue
        for a in ET.parse(path).getroot().iter('annotation'):
            if a.get('type') == 'tts' and a.text and a.text.strip() != '↑↑↑':
                names.setdefault(a.get('cp').replace('\ufe0f', ''), BIDI.sub('', a.text).strip())
    return names


def pictures():
    items = json.loads(PACKAGE.read_text(encoding='utf-8'))['images']
    found = []
    for item in items:
        m = re.fullmatch(r'(\d+)_(\d+)', item['name'])
        if m and 'emoji' in item:
            found.append((int(m.group(1)), int(m.group(2)), item['emoji']))
    return sorted(found)


def mends():
    out = {}
    for line in MENDS.read_text(encoding='utf-8').splitlines():
        if not line.strip() or line.startswith('#'):
            continue
        item, language, name = line.split('\t')
        out[(item, language)] = name
    return out


def table(cldr):
    by_locale = {locale: short_names(cldr, locale) for _, _, locale in LANGUAGES}
    mended = mends()
    lines = ['\t'.join(['编号', '图片', '来源'] + [zh for _, zh, _ in LANGUAGES]),
             '\t'.join(['ID', 'Item', 'Source'] + [name for name, _, _ in LANGUAGES])]
    missing = []
    for s, i, emoji in pictures():
        item = f'{s}_{i}'
        cells, by_hand = [], []
        for language, _, locale in LANGUAGES:
            name = mended.get((item, language))
            if name is not None:
                by_hand.append(language)
            else:
                name = by_locale[locale].get(emoji.replace('\ufe0f', ''))
            if not name:
                missing.append(f'{item} {language}')
                name = ''
            cells.append(name.replace('\t', ' '))
        source = 'CLDR' if not by_hand else (
            'by hand' if len(by_hand) == len(LANGUAGES) else 'CLDR, by hand: ' + ' '.join(by_hand))
        lines.append('\t'.join([str(s * 100 + i), item, source] + cells))
    return '\n'.join(lines) + '\n', missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--cldr', default='/usr/share/unicode/cldr/common')
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    if not (Path(args.cldr) / 'annotations').is_dir():
        sys.exit(f'picture names: no CLDR annotations in {args.cldr} (apt install unicode-cldr-core)')
    text, missing = table(args.cldr)
    if missing:
        sys.exit('picture names: no name for ' + ', '.join(missing) + ' (add them to mends.tsv)')
    if args.check:
        if TABLE.read_text(encoding='utf-8') != text:
            sys.exit(f'picture names: {TABLE} is not what the generator writes')
        return
    TABLE.write_text(text, encoding='utf-8')
    print(f'picture names: {TABLE.relative_to(ROOT)} written')


if __name__ == '__main__':
    main()
