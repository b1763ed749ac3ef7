"""tools/check-rebuild: a second build that does work fails, naming the step and
ninja's reason; CMake's glob re-check, which runs on every build, does not count."""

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


class CheckRebuildTest(unittest.TestCase):
    def test_cases(self):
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
