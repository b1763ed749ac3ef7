"""tools/check-rebuild: a second configure and build that do work fail, naming the
step and ninja's reason; CMake's glob re-check, which runs on every build, does not
count."""

import os
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
CHECK = os.path.join(ROOT, "tools", "check-rebuild")

RULES = """rule copy
  command = cp $in $out
  description = Copying $out
rule never
  command = true
  description = Making $out
rule globs
  command = true
  description = Re-checking globbed directories...
rule fail
  command = false
  description = Failing $out
"""

# (name, extra edges, expected exit code, texts the report must name)
CASES = [
    ("up to date", "", 0, []),
    ("a step whose output is never made", "build never.txt: never\n", 1,
     ["Making never.txt", "never.txt", "doesn't exist"]),
    ("the glob re-check", "build globs.stamp: globs\n", 0, []),
    ("a step that fails", "build bad.txt: fail\n", 1, ["the second build", "failed"]),
]


# A CMake project whose custom command reads a file the configure step writes
# (the way the game's resource script is made): (name, how it is written, expected
# exit code, texts the report must name).
PROJECT = """cmake_minimum_required(VERSION 3.25)
project(rebuild_check NONE)
%s
add_custom_command(OUTPUT out.txt COMMAND cp in.txt out.txt DEPENDS ${CMAKE_BINARY_DIR}/in.txt)
add_custom_target(copy ALL DEPENDS out.txt)
"""
CMAKE_CASES = [
    ("written on every configure", 'file(WRITE ${CMAKE_BINARY_DIR}/in.txt "x")', 1,
     ["out.txt", "older than most recent input"]),
    ("written when its text changes",
     'file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/in.txt CONTENT "x")', 0, []),
]


class CheckRebuildTest(unittest.TestCase):
    def test_cmake_cases(self):
        for name, write, code, texts in CMAKE_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                source, build = os.path.join(folder, "source"), os.path.join(folder, "build")
                os.makedirs(source)
                with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
                    f.write(PROJECT % write)
                subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja"],
                               stdout=subprocess.DEVNULL, check=True)
                subprocess.run(["ninja", "-C", build], stdout=subprocess.DEVNULL, check=True)
                done = subprocess.run([CHECK, build], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)
                self.assertEqual(done.returncode, code, done.stderr)
                for text in texts:
                    self.assertIn(text, done.stderr)

    def test_ninja_cases(self):
        for name, edges, code, texts in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "in.txt"), "w") as f:
                    f.write("x")
                with open(os.path.join(folder, "build.ninja"), "w") as f:
                    f.write(RULES + "build out.txt: copy in.txt\n" + edges)
                # The first build; it may fail (the failing case), the check decides.
                subprocess.run(["ninja", "-C", folder], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                done = subprocess.run([CHECK, folder], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)
                self.assertEqual(done.returncode, code, done.stderr)
                for text in texts:
                    self.assertIn(text, done.stderr)
                self.assertNotIn("Copying", done.stderr)


if __name__ == "__main__":
    unittest.main()
