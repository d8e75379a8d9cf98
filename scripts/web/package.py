#!/usr/bin/python3
"""Lays out the folder the browser build serves: the page, the program, its packed files (assets,
sounds, fonts cut to the glyphs the game's texts and pictures use, the line-break data), the
manifest and icons, and a service worker that caches exactly this version. Prints the sizes.

    package.py --source DIR --build DIR --host-build DIR --deps DIR --out DIR
"""
import argparse
import warnings
warnings.filterwarnings("ignore", category=DeprecationWarning)
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

import logging

from fontTools import subset

logging.getLogger("fontTools").setLevel(logging.ERROR)

try:
    import audioop
except ImportError:  # gone from Python 3.13: the sounds are then packed as they are
    audioop = None
import wave

# The sounds are synthesised at 44.1 kHz; a phone's speaker loses nothing at half that, and the
# download halves.
SOUND_RATE = 22050


def pack_sound(src, dst):
    dst.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(src), 'rb') as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        frames = w.readframes(w.getnframes())
    if audioop is None or rate <= SOUND_RATE:
        shutil.copy(src, dst)
        return
    frames, _ = audioop.ratecv(frames, width, channels, rate, SOUND_RATE, None)
    with wave.open(str(dst), 'wb') as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(SOUND_RATE)
        w.writeframes(frames)


def used_characters(roots):
    """Every character in the game's text files: its tables, package and configuration (all ten
    languages and the tile pictures), and the literals of its sources."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for root in roots:
        for path in Path(root).rglob('*'):
            if path.suffix not in ('.json', '.txt', '.csv', '.xml', '.cpp', '.h', '.lua'):
                continue
            # The pictures' names are spoken, never drawn.
            if path.name == 'PictureName.txt':
                continue
            try:
                chars.update(path.read_text(encoding='utf-8'))
            except (UnicodeDecodeError, OSError):
                continue
    # The marks that emoji sequences and shaping use.
    chars.update('\u200c\u200d\ufe0e\ufe0f\u20e3')
    chars.update(chr(c) for c in range(0x1F3FB, 0x1F400))
    return {c for c in chars if ord(c) >= 0x20}


def font_paths(source):
    """The font files the program looks for, the first one of each entry that this machine has."""
    text = (Path(source) / 'src/platform/render/FontLibrary.cpp').read_text(encoding='utf-8')
    found = []
    for entry in re.findall(r'\{([^{}]*)\}', text):
        for candidate in re.findall(r'"(/usr/share/fonts/[^"]+)"', entry):
            if os.path.exists(candidate):
                found.append(candidate)
                break
    return found


def subset_font(src, dst, chars):
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    dst.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(dst), options)


def main():
    ap = argparse.ArgumentParser()
    for name in ('--source', '--build', '--host-build', '--deps', '--out'):
        ap.add_argument(name, required=True)
    args = ap.parse_args()
    source, build, host, deps, out = (Path(p).resolve() for p in
                                      (args.source, args.build, args.host_build, args.deps, args.out))
    stage = build / 'packed-files'
    shutil.rmtree(stage, ignore_errors=True)
    shutil.rmtree(out, ignore_errors=True)
    out.mkdir(parents=True)

    shutil.copytree(source / 'assets', stage / 'assets')
    # The generated pictures the program reads (its window icon), and the sounds.
    if (host / 'generated' / 'Icon').is_dir():
        shutil.copytree(host / 'generated' / 'Icon', stage / 'generated' / 'Icon')
    for sound in sorted((host / 'generated' / 'Sound').glob('*.wav')):
        pack_sound(sound, stage / 'generated' / 'Sound' / sound.name)
    icu = next((deps / 'share' / 'icu').glob('icudt*.dat'))
    (stage / 'usr/share/icu').mkdir(parents=True)
    shutil.copy(icu, stage / 'usr/share/icu' / icu.name)
    chars = used_characters([source / 'assets', source / 'src'])
    fonts_before = fonts_after = 0
    for font in font_paths(source):
        dst = stage / font.lstrip('/')
        subset_font(font, dst, chars)
        fonts_before += os.path.getsize(font)
        fonts_after += os.path.getsize(dst)

    packager = '/usr/share/emscripten/tools/file_packager.py'
    packed = subprocess.run([sys.executable, packager, str(out / 'pelmora.data'), '--preload',
                             f'{stage}@/', f'--js-output={out / "pelmora-data.js"}'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if packed.returncode != 0:
        sys.exit('web: packing the files failed:\n' + packed.stderr)

    for name in ('pelmora.js', 'pelmora.wasm'):
        shutil.copy(build / name, out / name)
    page = source / 'dist' / 'web'
    for name in ('index.html', 'shell.js', 'manifest.webmanifest'):
        shutil.copy(page / name, out / name)
    (out / 'icons').mkdir()
    for size in (256, 512):
        icon = sorted((host / f'desktop/icons/{size}x{size}/apps').glob('*.png'))[0]
        shutil.copy(icon, out / f'icons/icon-{size}.png')

    files = sorted(p.relative_to(out).as_posix() for p in out.rglob('*') if p.is_file())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        digest.update((out / name).read_bytes())
    version = digest.hexdigest()[:16]
    precache = ['./'] + files
    sw = (page / 'sw.js').read_text(encoding='utf-8')
    sw = sw.replace('@VERSION@', version).replace('@FILES@', json.dumps(precache))
    (out / 'sw.js').write_text(sw, encoding='utf-8')
    files.append('sw.js')

    # Compressed copies beside each file, for a server that sends them as they are.
    sizes = {'version': version, 'files': {}, 'fonts_installed_bytes': fonts_before,
             'fonts_packed_bytes': fonts_after}
    total = total_gz = 0
    for name in files:
        data = (out / name).read_bytes()
        packed = gzip.compress(data, 9, mtime=0)
        (out / (name + '.gz')).write_bytes(packed)
        sizes['files'][name] = {'bytes': len(data), 'gzip': len(packed)}
        total += len(data)
        total_gz += len(packed)
    sizes['total_bytes'] = total
    sizes['total_gzip'] = total_gz
    (build / 'web-sizes.json').write_text(json.dumps(sizes, indent=1), encoding='utf-8')
    for name in ('pelmora.wasm', 'pelmora.js', 'pelmora.data'):
        f = sizes['files'][name]
        print(f'web: {name:14} {f["bytes"] / 1e6:6.2f} MB, gzip {f["gzip"] / 1e6:6.2f} MB')
    print(f'web: fonts {fonts_before / 1e6:.1f} MB installed, {fonts_after / 1e6:.2f} MB packed')
    print(f'web: everything {total / 1e6:.2f} MB, gzip {total_gz / 1e6:.2f} MB; version {version}')


if __name__ == '__main__':
    main()
