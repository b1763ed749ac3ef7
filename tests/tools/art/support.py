"""Shared helpers of the content tools' tests."""

import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOLS = os.path.join(ROOT, "tools")
sys.dont_write_bytecode = True
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)


def read_tai(path):
    """(root attributes, [image attributes], [animation attributes])."""
    root = ET.parse(path).getroot()
    return (root.attrib, [i.attrib for i in root.iter("image")],
            [a.attrib for a in root.iter("animation")])
