"""art-build over small manifests: what it refuses before it draws anything."""

import json
import os
import subprocess
import tempfile
import unittest

import support


def build(manifest):
    """(return code, stderr, staging entries) of art-build over a content folder
    holding only art/art.json."""
    with tempfile.TemporaryDirectory() as root:
        art = os.path.join(root, "content", "art")
        os.makedirs(art)
        with open(os.path.join(art, "art.json"), "w", encoding="utf-8") as f:
            json.dump(manifest, f)
        staging = os.path.join(root, "staging")
        result = subprocess.run(
            ["/usr/bin/python3", os.path.join(support.TOOLS, "art-build"),
             os.path.join(root, "content"), staging], capture_output=True, text=True)
        made = sorted(os.listdir(staging)) if os.path.isdir(staging) else []
        return result.returncode, result.stderr, made


class ManifestTest(unittest.TestCase):
    def test_two_declarations_of_one_atlas_are_refused(self):
        cases = [
            ("one package", [("a.json", "units/x", None), ("b.json", "units/x", None)]),
            ("named and default package",
             [("a.json", "units/x", "data"), ("b.json", "units/x", None)]),
        ]
        for name, items in cases:
            with self.subTest(name):
                atlases = [dict({"declaration": d, "images": ".", "output": o},
                                **({"package": p} if p else {})) for d, o, p in items]
                code, err, made = build({"atlases": atlases})
                self.assertEqual(code, 1, err)
                self.assertIn("'units/x' is declared twice", err)
                self.assertIn("'a.json' and 'b.json'", err)
                self.assertEqual(made, [], "refused before anything was drawn")

    def test_one_output_in_two_packages_is_two_atlases(self):
        # The same name in the data and the localization packages is no clash; the
        # run fails later only because the fixture has no declarations to pack.
        atlases = [{"declaration": "a.json", "images": ".", "output": "ui/x"},
                   {"declaration": "b.json", "images": ".", "output": "ui/x",
                    "package": "localization"}]
        code, err, _ = build({"atlases": atlases})
        self.assertNotIn("declared twice", err)


if __name__ == "__main__":
    unittest.main()
