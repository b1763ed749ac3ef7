#!/usr/bin/python3
"""Seed corpora of the fuzz targets, from the project's own fixtures and content.

  make_fuzz_seeds.py collect OUT ITEM ...   OUT is emptied and receives every file
      that an ITEM names (a file, a folder and all below it, or a glob pattern with
      "*" and "**"), each under the SHA-1 of its bytes; larger files are left out.
  make_fuzz_seeds.py make OUT ROOT          writes the seeds no fixture provides:
      OUT/hpkg/  small archives packed by tools/hpkg (stored, zlib and mixed)
      OUT/ini/   settings files as the store writes them, and one written by hand
      OUT/sym/   character lists of the localised texts, as UTF-16 with a mark
      OUT/profile/  user profiles with their CRC: a new one and one well played

Nothing is downloaded; the output is the same on every run.
"""

import glob
import hashlib
import os
import shutil
import subprocess
import struct
import sys
import zlib

# Larger seeds only slow the mutations down; the readers' limits are reached
# through forged sizes, not through long files.
MAX_SEED_BYTES = 256 * 1024


def expand(item):
    if any(ch in item for ch in "*?["):
        return sorted(p for p in glob.glob(item, recursive=True) if os.path.isfile(p))
    if os.path.isdir(item):
        found = []
        for folder, _, files in os.walk(item):
            found.extend(os.path.join(folder, f) for f in files)
        return sorted(found)
    return [item] if os.path.isfile(item) else []


def collect(out, items):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    count = 0
    for item in items:
        for path in expand(item):
            with open(path, "rb") as source:
                data = source.read()
            if len(data) > MAX_SEED_BYTES:
                continue
            with open(os.path.join(out, hashlib.sha1(data).hexdigest()), "wb") as seed:
                seed.write(data)
            count += 1
    if count == 0:
        sys.exit(f"make_fuzz_seeds: no seed for {out} in {' '.join(items)}")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def make_archives(out, root, scratch):
    tree = os.path.join(scratch, "tree")
    texts = {
        "demo/about.txt": open(os.path.join(root, "content/data/demo/about.txt"), "rb").read(),
        "interface/empty.tai": b"",
        "sounds/one.bin": bytes([0]),
        "fonts/digits.txt": b"0123456789" * 40,
        "Mixed Case/With Space.TXT": b"tower river stone mill road gold wood crate\n" * 8,
    }
    for name, data in texts.items():
        write(os.path.join(tree, *name.split("/")), data)
    hpkg = os.path.join(root, "tools", "hpkg")
    os.makedirs(out)
    for method in ("stored", "zlib", "auto"):
        subprocess.run([sys.executable, hpkg, "pack", "--method", method,
                        os.path.join(out, f"{method}.hpkg"), tree], check=True,
                       stdout=subprocess.DEVNULL)
    empty = os.path.join(scratch, "empty")
    os.makedirs(empty, exist_ok=True)
    subprocess.run([sys.executable, hpkg, "pack", os.path.join(out, "empty.hpkg"), empty],
                   check=True, stdout=subprocess.DEVNULL)


def settings_line(name, value):
    quoted = any(ch in value for ch in "\t\r\n ;=")
    return f'{name}\t= "{value}"\r\n' if quoted else f"{name}\t= {value}\r\n"


def make_settings(out):
    store = [("game_cursor", "true"), ("snd_volume", "0.75"), ("scr_windowed", "false"),
             ("mus_volume", "0.45"), ("scr_vsync", "false"), ("user_profile", "40312"),
             ("player", "Anna Berg")]
    write(os.path.join(out, "orvu2game.ini"),
          "".join(settings_line(n, v) for n, v in store).encode())
    by_hand = ("; written by hand\n[sound]\nsnd_volume=0.5;quiet\nmus_volume = 1e-1x\n"
               "scr_windowed TRUE extra\nlonely\nempty =\n\"quoted name\" = \"a; b\n")
    write(os.path.join(out, "by_hand.ini"), by_hand.encode())


def make_symbol_lists(out, root):
    csv = os.path.join(root, "content/localization/localized/strings.csv")
    text = open(csv, encoding="utf-8-sig").read()
    characters = sorted({ch for ch in text if ch >= " " and ord(ch) < 0x10000})
    write(os.path.join(out, "strings.sym"), ("\ufeff" + "".join(characters)).encode("utf-16-le"))
    write(os.path.join(out, "digits.sym"), " 0123456789 +-.,".encode("utf-16-le"))


def profile(name, grades, block):
    image = name.ljust(12, "\0").encode("utf-16-le")[:24]
    image += struct.pack("<HHBB", 49151, 65535, 2, 3) + bytes(grades).ljust(80, b"\0")
    image += struct.pack("<II", 0x00A0_0F01, 0x0000_1011) + block
    return image + struct.pack("<I", zlib.crc32(image))


def make_profiles(out):
    fresh = bytes(54 * 4 + 72)
    rows = struct.pack("<54i", *[1, 30000, 12000] + [i * 7 for i in range(51)])
    totals = struct.pack("<15i", 42000, 300, 99, 1, 2, 3, 4, 400, 260, 120, 55, 60, 50, 49, 100)
    played = rows + totals + bytes([0xFF, 0x7F, 0, 0x10, 0, 0, 0, 0, 0, 0x80]) + b"\xa5\x5a"
    write(os.path.join(out, "new.sav"), profile("Anna", [], fresh))
    write(os.path.join(out, "played.sav"), profile("Berg Ola", [5] * 10 + [2] * 30 + [1], played))


def make(out, root):
    # Only the folders made here: other seed makers write beside them in the same tree.
    for folder in ("hpkg", "ini", "sym", "profile"):
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    scratch = out + ".scratch"
    shutil.rmtree(scratch, ignore_errors=True)
    make_archives(os.path.join(out, "hpkg"), root, scratch)
    make_settings(os.path.join(out, "ini"))
    make_symbol_lists(os.path.join(out, "sym"), root)
    make_profiles(os.path.join(out, "profile"))
    shutil.rmtree(scratch)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "collect":
        collect(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) == 4 and sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
