#!/usr/bin/python3
"""Host-side tests of tools/hpkg: pack, list and unpack, and what the packer refuses."""

import os
import random
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HPKG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "hpkg")


def run(*args):
    return subprocess.run([sys.executable, HPKG, *args], capture_output=True, text=True)


def write(root, name, content):
    path = os.path.join(root, *name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(content)


def read_tree(root):
    tree = {}
    for folder, _, files in os.walk(root):
        for file in files:
            path = os.path.join(folder, file)
            with open(path, "rb") as source:
                tree[os.path.relpath(path, root).replace(os.sep, "/")] = source.read()
    return tree


def entry(method, content_size, name, stored):
    raw = name.encode("utf-8")
    return struct.pack("<BQQI", method, content_size, len(stored), len(raw)) + raw + stored


def archive(*entries, count=None):
    count = len(entries) if count is None else count
    return b"hpkg" + struct.pack("<Q", count) + b"".join(entries)


class HpkgTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = self.work.name

    def tearDown(self):
        self.work.cleanup()

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def sample_tree(self):
        generator = random.Random(7)
        tree = {
            "readme.txt": b"plain text, plain text, plain text\n" * 40,
            "empty.bin": b"",
            "interface/x.tai": b"atlas line\n" * 100,
            "interface/deep/er/noise.bin": bytes(generator.randrange(256) for _ in range(5000)),
            "sound/one.bin": b"\x01",
            "Mixed Case/Name.TXT": "grüße\n".encode("utf-8") * 30,
        }
        for name, content in tree.items():
            write(self.path("src"), name, content)
        return tree

    def listing(self, archive_path):
        result = run("list", archive_path)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows = {}
        for line in result.stdout.splitlines():
            method, content, stored, name = line.split(None, 3)
            rows[name] = (method, int(content), int(stored))
        return rows

    def test_round_trip_gives_the_tree_back(self):
        tree = self.sample_tree()
        out = self.path("out.hpkg")
        self.assertEqual(run("pack", out, self.path("src")).returncode, 0)
        result = run("unpack", out, self.path("back"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_tree(self.path("back")), tree)

    def test_zlib_only_where_it_saves_space(self):
        tree = self.sample_tree()
        out = self.path("out.hpkg")
        run("pack", out, self.path("src"))
        rows = self.listing(out)
        self.assertEqual(set(rows), set(tree))
        self.assertEqual(rows["readme.txt"][0], "zlib")
        self.assertEqual(rows["interface/deep/er/noise.bin"][0], "stored")
        self.assertEqual(rows["empty.bin"], ("stored", 0, 0))
        self.assertEqual(rows["sound/one.bin"][0], "stored")
        for name, (method, content, stored) in rows.items():
            self.assertEqual(content, len(tree[name]))
            if method == "zlib":
                self.assertLess(stored, content)

    def test_forced_methods(self):
        tree = self.sample_tree()
        for method, expected in (("stored", {"stored"}), ("zlib", {"zlib", "stored"})):
            out = self.path(method + ".hpkg")
            self.assertEqual(run("pack", "--method", method, out, self.path("src")).returncode, 0)
            rows = self.listing(out)
            self.assertEqual({row[0] for row in rows.values()}, expected)
            back = self.path("back-" + method)
            self.assertEqual(run("unpack", out, back).returncode, 0)
            self.assertEqual(read_tree(back), tree)

    def test_layout_is_the_documented_one(self):
        write(self.path("src"), "a/b.txt", b"xyz")
        out = self.path("out.hpkg")
        run("pack", out, self.path("src"))
        with open(out, "rb") as source:
            self.assertEqual(source.read(), archive(entry(0, 3, "a/b.txt", b"xyz")))

    def test_names_are_sorted_and_the_output_reproducible(self):
        self.sample_tree()
        first, second = self.path("1.hpkg"), self.path("2.hpkg")
        run("pack", first, self.path("src"))
        run("pack", second, self.path("src"))
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertEqual(a.read(), b.read())
        names = list(self.listing(first))
        self.assertEqual(names, sorted(names, key=lambda n: n.encode("utf-8")))

    def test_hidden_and_version_control_entries_are_left_out(self):
        write(self.path("src"), "kept.txt", b"k")
        write(self.path("src"), ".hidden", b"h")
        write(self.path("src"), ".svn/entries", b"s")
        write(self.path("src"), "sub/.cvs/x", b"c")
        write(self.path("src"), ".dot/y", b"d")
        out = self.path("out.hpkg")
        run("pack", out, self.path("src"))
        self.assertEqual(set(self.listing(out)), {"kept.txt"})

    def test_pack_refuses(self):
        cases = {
            "back-slash name": [("src", "a\\b.txt")],
            "drive-letter name": [("src", "c:/x")],
            "duplicate across folders": [("src", "same/x"), ("other", "same/x")],
        }
        for label, files in cases.items():
            with self.subTest(label), tempfile.TemporaryDirectory() as root:
                folders = []
                for folder, name in files:
                    write(os.path.join(root, folder), name, b"1")
                    if os.path.join(root, folder) not in folders:
                        folders.append(os.path.join(root, folder))
                out = os.path.join(root, "out.hpkg")
                result = run("pack", out, *folders)
                self.assertEqual(result.returncode, 1)
                self.assertIn("hpkg:", result.stderr)
                self.assertFalse(os.path.exists(out))
                self.assertFalse(os.path.exists(out + ".tmp"))

    def test_unpack_refuses_malformed_archives(self):
        text = b"compressible " * 20
        packed = zlib.compress(text, 9)
        cases = {
            "short header": b"hpk",
            "wrong magic": b"hpkx" + struct.pack("<Q", 0),
            "count beyond the entries": archive(entry(0, 1, "a", b"1"), count=2),
            "bytes after the last entry": archive(entry(0, 1, "a", b"1")) + b"!",
            "stored bytes past the end": archive(entry(0, 1, "a", b"1"))[:-1],
            "parent step": archive(entry(0, 1, "../a", b"1")),
            "absolute name": archive(entry(0, 1, "/a", b"1")),
            "back-slash name": archive(entry(0, 1, "x\\a", b"1")),
            "duplicate": archive(entry(0, 1, "a", b"1"), entry(0, 1, "a", b"2")),
            "unknown method": archive(entry(2, 1, "a", b"1")),
            "stored size mismatch": archive(entry(0, 2, "a", b"1")),
            "damaged zlib": archive(entry(1, len(text), "a", packed[:4] + b"\xff" * 20)),
            "truncated zlib": archive(entry(1, len(text), "a", packed[:-6])),
            "zlib longer than stated": archive(entry(1, len(text) - 1, "a", packed)),
        }
        for label, data in cases.items():
            with self.subTest(label), tempfile.TemporaryDirectory() as root:
                bad = os.path.join(root, "bad.hpkg")
                with open(bad, "wb") as out:
                    out.write(data)
                result = run("unpack", bad, os.path.join(root, "out"))
                self.assertEqual(result.returncode, 1)
                self.assertIn("hpkg:", result.stderr)

    def test_only_the_low_32_bits_of_a_size_count(self):
        high = 1 << 40
        raw = struct.pack("<BQQI", 0, high + 3, high + 3, 1) + b"a" + b"abc"
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "high.hpkg")
            with open(path, "wb") as out:
                out.write(archive(raw))
            result = run("unpack", path, os.path.join(root, "out"))
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(root, "out", "a"), "rb") as unpacked:
                self.assertEqual(unpacked.read(), b"abc")

    def test_unpack_needs_an_empty_folder(self):
        write(self.path("src"), "a", b"1")
        write(self.path("full"), "old", b"0")
        run("pack", self.path("out.hpkg"), self.path("src"))
        self.assertEqual(run("unpack", self.path("out.hpkg"), self.path("full")).returncode, 1)

    def test_empty_archive(self):
        os.makedirs(self.path("src"))
        out = self.path("out.hpkg")
        self.assertEqual(run("pack", out, self.path("src")).returncode, 0)
        with open(out, "rb") as source:
            self.assertEqual(source.read(), archive())
        self.assertEqual(self.listing(out), {})


if __name__ == "__main__":
    unittest.main()
