"""What the production buildings' content tests share: the folders their command
line names (content staging, content source, source root), handed on to the
construction content test's helpers; the animations of atlases by name; and the
animation names a class's sources play.

Imported by grove_content_test.py, production_content_test.py and
production3_content_test.py; not a test itself.
"""

import os
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.realpath(__file__)))
import construction_content_test as construction  # noqa: E402

STAGING = sys.argv[1] if len(sys.argv) > 1 else ""
SOURCE = sys.argv[2] if len(sys.argv) > 2 else ""
ROOT = sys.argv[3] if len(sys.argv) > 3 else ""
construction.STAGING, construction.SOURCE = STAGING, SOURCE
DIRS = ["up", "right", "down", "left"]


def animations(atlases):
    """{name: animation element} over the atlases; a name in two of them fails."""
    found = {}
    for name in atlases:
        root = ET.parse(os.path.join(STAGING, "data", name + ".tai")).getroot()
        for a in root.iter("animation"):
            assert a.get("name") not in found, "%s is twice in %s" % (a.get("name"), atlases)
            found[a.get("name")] = a
    return found


def played(paths, pattern):
    """The animation names the pattern finds in the sources (paths under the
    source root); a walk ("walk_") is one per facing."""
    names = set()
    for path in paths:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            for name in pattern.findall(f.read()):
                names.update(["walk_" + d for d in DIRS] if name == "walk_" else [name])
    return names
