"""tools/emt-write against a reader of both ".emt" forms written here from the
file layout: the values the engine would load, and the sources it refuses."""

import glob
import os
import struct
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOL = os.path.join(ROOT, "tools", "emt-write")
CONTENT = os.path.join(ROOT, "content", "particles")

FLOAT_FIELDS = ["width", "height", "depth", "maxlifetime", "maxspeed", "widthscale",
                "heightscale", "startspeedfrom", "startspeedto", "startradiusfrom",
                "startradiusto", "startdirangle"]
# Header offsets of the binary form.
OFFSETS = {"width": 72, "height": 76, "depth": 80, "flags": 84, "maxlifetime": 88,
           "maxspeed": 92, "widthscale": 96, "heightscale": 100, "startspeedfrom": 104,
           "startspeedto": 108, "startradiusfrom": 112, "startradiusto": 116,
           "startdirangle": 120, "maxparticles": 124}
# Controller records: kind -> [(field, format, default)].
RECORDS = {1: [("gravity", "f", 1.0)], 2: [("force", "f", 1.0)],
           3: [("radius", "f", 1.0), ("period", "f", 1.0)],
           4: [("birth", "f", 1.0), ("death", "f", 1.0)],
           5: [("birth", "f", 0.0), ("peak", "f", 1.0), ("death", "f", 0.0),
               ("peaktime", "f", 0.5), ("blink", "B", 0)],
           6: [("period", "f", 1.0)],
           7: [("birth", "I", 0xFFFFFFFF), ("peak", "I", 0xFFFFFFFF),
               ("death", "I", 0xFFFFFFFF), ("peaktime", "f", 0.5)],
           8: [("birth", "I", 0), ("peak", "I", 255), ("death", "I", 0),
               ("peaktime", "f", 0.5), ("peakduration", "f", 0.5)],
           9: [("fps", "I", 20), ("name", "32s", b"")],
           10: [("altitude", "f", 0.0), ("force", "f", 1.0)]}


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def unsigned(text):
    return int(text, 16) if text[:2].lower() == "0x" else int(text)


def read_binary(data):
    """The emitter as the engine reads the binary form."""
    assert data[:4] == b"\x00emt", data[:4]
    count, frame = data[4], data[5]
    name = data[8:72].split(b"\0")[0].decode()
    out = {"framesholder": name, "frame": frame if name else 0}
    for field, offset in OFFSETS.items():
        kind = "<I" if field in ("flags", "maxparticles") else "<f"
        out[field] = struct.unpack_from(kind, data, offset)[0]
    pos, controllers = 128, []
    for _ in range(count):
        kind = data[pos]
        pos += 1
        values = {}
        for field, fmt, _ in RECORDS[kind]:
            (value,) = struct.unpack_from("<" + fmt, data, pos)
            pos += struct.calcsize("<" + fmt)
            values[field] = value.split(b"\0")[0].decode() if fmt == "32s" else value
        controllers.append((kind, values))
    assert pos == len(data), "bytes after the last record"
    out["controllers"] = controllers
    return out


def read_xml(data):
    """The emitter as the engine reads the XML form (missing attributes read 0)."""
    assert data[:1] != b"\0"
    root = ET.fromstring(data)
    assert root.tag == "emitter"
    a = root.attrib
    out = {f: f32(float(a.get(f, "0"))) for f in FLOAT_FIELDS}
    out["flags"] = unsigned(a.get("flags", "0"))
    out["maxparticles"] = unsigned(a.get("maxparticles", "0"))
    out["framesholder"] = a.get("framesholder", "")
    out["frame"] = unsigned(a.get("frame", "0")) if "framesholder" in a else 0
    controllers = []
    for element in root.iter("controller"):
        kind = unsigned(element.get("type"))
        values = {}
        for field, fmt, default in RECORDS[kind]:
            text = element.get(field)
            if fmt == "f":
                values[field] = f32(float(text)) if text is not None else f32(default)
            elif fmt == "I":
                values[field] = unsigned(text) if text is not None else default
            elif fmt == "B":
                values[field] = 1 if text is not None and text[:1] in "1TtYy" else 0
            else:
                values[field] = text or ""
        controllers.append((kind, values))
    out["controllers"] = controllers
    return out


class EmtWriteTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def write(self, source_text, form):
        source = os.path.join(self.folder.name, "source.xml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(source_text)
        output = os.path.join(self.folder.name, "out.emt")
        if os.path.exists(output):
            os.remove(output)
        result = subprocess.run([TOOL, source, output, "--form", form],
                                capture_output=True, text=True)
        data = None
        if os.path.exists(output):
            with open(output, "rb") as f:
                data = f.read()
        return result, data

    def both(self, source_text):
        forms = []
        for form in ("xml", "binary"):
            result, data = self.write(source_text, form)
            self.assertEqual(result.returncode, 0, result.stderr)
            forms.append((read_xml if form == "xml" else read_binary)(data))
        return forms

    def test_every_content_effect_reads_the_same_in_both_forms(self):
        sources = sorted(glob.glob(os.path.join(CONTENT, "*.xml")))
        self.assertGreaterEqual(len(sources), 3)
        for source in sources:
            with self.subTest(os.path.basename(source)):
                with open(source, encoding="utf-8") as f:
                    xml, binary = self.both(f.read())
                self.assertEqual(xml, binary)
                self.assertGreater(binary["maxparticles"], 0)
                self.assertTrue(binary["framesholder"])

    def test_binary_layout_of_a_full_emitter(self):
        source = ("<emitter width='0.5' height='0.25' flags='0x21' maxparticles='300' "
                  "maxlifetime='2' framesholder='fire\\flames' frame='3' widthscale='2'>"
                  "<controller type='5' blink='yes' peaktime='0.25'/>"
                  "<controller type='9' name='flicker'/>"
                  "<controller type='7' peak='0x80FF0000'/></emitter>")
        xml, binary = self.both(source)
        self.assertEqual(xml, binary)
        self.assertEqual(binary["framesholder"], "fire\\flames")
        self.assertEqual(binary["frame"], 3)
        self.assertEqual(binary["flags"], 0x21)
        self.assertEqual(binary["maxparticles"], 300)
        self.assertEqual(binary["width"], 0.5)
        self.assertEqual(binary["heightscale"], 0.0)  # missing: 0, as the engine reads it
        self.assertEqual(binary["controllers"][0],
                         (5, {"birth": 0.0, "peak": 1.0, "death": 0.0, "peaktime": 0.25,
                              "blink": 1}))
        self.assertEqual(binary["controllers"][1], (9, {"fps": 20, "name": "flicker"}))
        self.assertEqual(binary["controllers"][2][1]["peak"], 0x80FF0000)
        self.assertEqual(binary["controllers"][2][1]["birth"], 0xFFFFFFFF)

    def test_sixteen_controllers_and_limits_at_their_edge_pass(self):
        source = ("<emitter maxparticles='2048' framesholder='%s'>%s"
                  "<controller type='9' name='%s'/></emitter>"
                  % ("h" * 63, "<controller type='6'/>" * 15, "n" * 31))
        xml, binary = self.both(source)
        self.assertEqual(len(binary["controllers"]), 16)
        self.assertEqual(binary["framesholder"], "h" * 63)
        self.assertEqual(binary["controllers"][15][1]["name"], "n" * 31)

    def test_refusals(self):
        cases = {
            "unknown kind": "<emitter><controller type='11'/></emitter>",
            "kind zero": "<emitter><controller type='0'/></emitter>",
            "missing kind": "<emitter><controller gravity='1'/></emitter>",
            "17 controllers": "<emitter>%s</emitter>" % ("<controller type='1'/>" * 17),
            "long frames holder": "<emitter framesholder='%s'/>" % ("h" * 64),
            "long animator name": "<emitter><controller type='9' name='%s'/></emitter>"
                                  % ("n" * 32),
            "too many particles": "<emitter maxparticles='2049'/>",
            "unknown attribute": "<emitter colour='1'/>",
            "unknown controller attribute": "<emitter><controller type='1' force='2'/></emitter>",
            "bad unsigned": "<emitter flags='0x'/>",
            "bad float": "<emitter width='wide'/>",
            "not an emitter": "<effect/>",
            "not xml": "<emitter",
            "other element": "<emitter><light/></emitter>",
        }
        for label, source in cases.items():
            for form in ("xml", "binary"):
                with self.subTest(label=label, form=form):
                    result, data = self.write(source, form)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("emt-write:", result.stderr)
                    self.assertIsNone(data)

    def test_binary_refuses_a_frame_past_its_byte(self):
        source = "<emitter framesholder='a' frame='256'/>"
        result, _ = self.write(source, "xml")
        self.assertEqual(result.returncode, 0)
        result, data = self.write(source, "binary")
        self.assertEqual(result.returncode, 1)
        self.assertIsNone(data)


if __name__ == "__main__":
    unittest.main()
