import os
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "scheme-build")

ATLAS = """<?xml version="1.0" encoding="utf-8"?>
<texture_atlas version="1" width="64" height="64">
  <image name="up" x="1" y="1" width="8" height="8" />
  <image name="down" x="11" y="1" width="8" height="8" />
  <image name="off" x="21" y="1" width="8" height="8" />
</texture_atlas>
"""
FONTS = '{"folder": "f", "fonts": [{"name": "body", "ttf": "DejaVuSans.ttf", "size": 20}]}'
STRINGS = "LANG_ID;EN;DE\nbtn_go;Go;Los\ntip_go;Go on;Weiter\n"

# A scheme with every frame kind; {0} goes into the button's property, {1} into
# its widget property.
SCHEME = """<widget class="window">
  <property type="window" dockArea="15"/>
  <property type="widget" name="root" width="100" height="80" enable="true" opacity="1"/>
  <childs>
    <widget class="button">
      <property type="button" textureatlas="ui/atlas" font="body" normalframe="up"
                pushedframe="1" disableframe="off" normaltextcolor="0xFFFFFFFF" {0}/>
      <property type="widget" name="btn_go" x="-4" enable="true" opacity="0.5"
                tooltip="tip_go" {1}/>
    </widget>
  </childs>
</widget>
"""
PLAIN = SCHEME.format("", "")


class SchemeBuildTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.source = os.path.join(root, "ui")
        self.output = os.path.join(root, "out")
        os.makedirs(os.path.join(root, "atlases", "ui"))
        os.makedirs(self.source)
        with open(os.path.join(root, "atlases", "ui", "atlas.tai"), "w") as f:
            f.write(ATLAS)
        self.fonts = os.path.join(root, "fonts.json")
        with open(self.fonts, "w") as f:
            f.write(FONTS)
        self.strings = os.path.join(root, "strings.csv")
        with open(self.strings, "w") as f:
            f.write(STRINGS)

    def tearDown(self):
        self.folder.cleanup()

    def build(self, text, name="sample.xml"):
        with open(os.path.join(self.source, name), "w") as f:
            f.write(text)
        return subprocess.run(
            ["/usr/bin/python3", TOOL, self.source, self.output, "--atlases",
             os.path.join(self.folder.name, "missing"), os.path.join(self.folder.name, "atlases"),
             "--fonts", self.fonts, "--strings", self.strings],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_image_names_become_frame_numbers_and_the_rest_is_kept(self):
        done = self.build(SCHEME.format('hoverframe="down"', ""))
        self.assertEqual(done.returncode, 0, done.stderr)
        root = ET.parse(os.path.join(self.output, "sample.xml")).getroot()
        button = root.find("childs/widget/property[@type='button']")
        self.assertEqual({k: button.get(k) for k in
                          ("normalframe", "hoverframe", "pushedframe", "disableframe")},
                         {"normalframe": "0", "hoverframe": "1",
                          "pushedframe": "1", "disableframe": "2"})
        self.assertEqual(button.get("normaltextcolor"), "0xFFFFFFFF")
        widget = root.find("childs/widget/property[@type='widget']")
        self.assertEqual((widget.get("x"), widget.get("tooltip")), ("-4", "tip_go"))
        self.assertEqual(root.find("property[@type='window']").get("dockArea"), "15")

    def test_refusals(self):
        cases = [
            ("unknown image", SCHEME.format('hoverframe="sideways"', ""), "no image 'sideways'"),
            ("mistyped key", SCHEME.format('hovreframe="down"', ""), "unknown key 'hovreframe'"),
            ("frame past the atlas", SCHEME.format('hoverframe="3"', ""), "past the 3 images"),
            ("unknown class", PLAIN.replace('class="button"', 'class="knob"'),
             "unknown class 'knob'"),
            ("class the loader skips", PLAIN.replace('class="button"', 'class="customsprite"'),
             "unknown class 'customsprite'"),
            ("property of another class", PLAIN.replace('type="button"', 'type="slider"'),
             "unknown property type 'slider'"),
            ("no enable", PLAIN.replace('enable="true" opacity="0.5"',
                                                        'opacity="0.5"'), "no 'enable'"),
            ("no opacity", PLAIN.replace('opacity="0.5"', ""), "no 'opacity'"),
            ("bad colour", SCHEME.format('hovercolor="white"', ""), "'white' is not a valid"),
            ("negative colour", SCHEME.format('hovercolor="-1"', ""), "'-1' is not a valid"),
            ("not finite", SCHEME.format('textscale="nan"', ""), "'nan' is not a valid"),
            ("bool", PLAIN.replace('enable="true" opacity="0.5"', 'enable="yes" opacity="0.5"'),
             "'yes' is not a valid"),
            ("odd polygon", SCHEME.format("", 'bound_polygon="0 0 9 0 9"'), "x y pairs"),
            ("unknown font", PLAIN.replace('font="body"', 'font="title"'),
             "no font 'title'"),
            ("unknown tooltip", PLAIN.replace("tip_go", "tip_gone"),
             "no key 'tip_gone'"),
            ("unknown atlas", PLAIN.replace("ui/atlas", "ui/other"),
             "no atlas 'ui/other'"),
            ("atlas outside", PLAIN.replace("ui/atlas", "../atlases/ui/atlas"),
             "no atlas"),
            ("name without atlas", PLAIN.replace('textureatlas="ui/atlas" ', ""),
             "needs a 'textureatlas'"),
            ("two widget properties", PLAIN.replace(
                '<childs>', '<property type="widget" enable="true" opacity="1"/><childs>'),
             "a second 'widget' property"),
            ("stray element", PLAIN.replace("<childs>", "<kids/><childs>"),
             "unknown element <kids>"),
            ("broken xml", PLAIN[:-20], "sample.xml"),
            ("too deep", '<widget class="widget"><childs>' * 65 + "</childs></widget>" * 65,
             "deeper than 64"),
        ]
        for label, text, message in cases:
            with self.subTest(label):
                done = self.build(text)
                self.assertEqual(done.returncode, 1, label)
                self.assertIn(message, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.output, "sample.xml")))

    def test_one_bad_source_fails_the_build_but_the_others_are_written(self):
        self.build(PLAIN, "good.xml")
        done = self.build(SCHEME.format('hovreframe="down"', ""), "bad.xml")
        self.assertEqual(done.returncode, 1)
        self.assertIn("bad.xml", done.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.output, "good.xml")))
        self.assertFalse(os.path.exists(os.path.join(self.output, "bad.xml")))


if __name__ == "__main__":
    unittest.main()
