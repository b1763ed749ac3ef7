#!/usr/bin/python3
"""Builds the package test fixtures with tools/hpkg.

  make_package_fixtures.py OUT            round-trip tree and mount-order packages
  make_package_fixtures.py --bench OUT    a package of more than 100 MB and its loose tree

Every file is generated from a fixed seed, so the fixtures are the same on every run.
"""

import os
import random
import shutil
import subprocess
import sys

HPKG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "hpkg")


def write(root, name, content):
    path = os.path.join(root, *name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(content)


def hpkg(*args):
    result = subprocess.run([sys.executable, HPKG, *args], capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(result.stderr)
    return result.stdout


def words(generator, count):
    vocabulary = [b"tower", b"river", b"stone", b"mill", b"road", b"gold", b"wood", b"crate"]
    return b" ".join(generator.choice(vocabulary) for _ in range(count))


def round_trip_tree(generator):
    return {
        "empty.txt": b"",
        "folder/empty.dat": b"",
        "one.bin": b"\x00",
        "random.bin": generator.randbytes(70000),
        "large/random.bin": generator.randbytes(1500000),
        "text/long.txt": words(generator, 40000),
        "text/short.txt": b"short text\n",
        "a/b/c/d/deep.txt": words(generator, 500),
        "a/b/zeros.bin": bytes(300000),
        "Mixed Case/With Space.TXT": words(generator, 200),
        "interface/x.tai": b"tai atlas lines\n" * 64,
    }


def build_fixtures(out):
    generator = random.Random(20261218)
    tree = os.path.join(out, "tree")
    for name, content in round_trip_tree(generator).items():
        write(tree, name, content)
    hpkg("pack", os.path.join(out, "tree.hpkg"), tree)
    with open(os.path.join(out, "tree.list"), "w") as listing:
        listing.write(hpkg("list", os.path.join(out, "tree.hpkg")))
    # Mount order: one loose folder and two packages sharing "interface/x.tai".
    write(os.path.join(out, "program"), "interface/x.tai", b"loose")
    write(os.path.join(out, "program"), "loose_only.txt", b"only loose")
    write(os.path.join(out, "over"), "interface/x.tai", b"first package")
    write(os.path.join(out, "over"), "package_only.txt", b"only package " * 20)
    write(os.path.join(out, "over2"), "interface/x.tai", b"second package")
    hpkg("pack", os.path.join(out, "over.hpkg"), os.path.join(out, "over"))
    hpkg("pack", os.path.join(out, "over2.hpkg"), os.path.join(out, "over2"))


def build_bench(out):
    # 336 files of 512 KiB, interleaved: noise (stored) and text (zlib, about 3:1),
    # about 105 MB of archive for 168 MiB of content.
    generator = random.Random(4000)
    vocabulary = [generator.randbytes(generator.randrange(3, 9)).hex().encode() for _ in range(256)]
    tree = os.path.join(out, "bench")
    size = 512 * 1024
    for index in range(336):
        name = f"set{index % 8}/file{index:03}.bin"
        if index % 2:
            content = generator.randbytes(size)
        else:
            content = b" ".join(generator.choice(vocabulary) for _ in range(70000))[:size]
        write(tree, name, content)
    hpkg("pack", "--level", "6", os.path.join(out, "bench.hpkg"), tree)


def main(argv):
    bench = argv[:1] == ["--bench"]
    out = argv[-1]
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    (build_bench if bench else build_fixtures)(out)


if __name__ == "__main__":
    main(sys.argv[1:])
