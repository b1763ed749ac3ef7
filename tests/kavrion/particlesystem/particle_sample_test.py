#!/usr/bin/python3
"""The particle sample under Wine: its back buffer after a fixed number of frames
with the generator's fixed seed, judged by pixels of the props, by the effects
being where they burn, and by the golden image (the demo scene test's limits).

usage: particle_sample_test.py <kavrion_particle_sample.exe> <golden.png> <output folder>
       particle_sample_test.py --update <kavrion_particle_sample.exe> <golden.png>
Runs inside tools/wine-env. On a mismatch the screenshot and a difference image
stay in the output folder.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "video"))
import demo_scene_test  # noqa: E402

FRAMES = 120  # 2 s: the smoke and fire have risen, the first burst is 0.8 s old
TOLERANCE = 3
BACKGROUND = (0x1C, 0x26, 0x33)
PROPS = [("sky", 20, 20, BACKGROUND), ("ground", 20, 440, (0x3A, 0x32, 0x26)),
         ("roof", 200, 340, (0x6E, 0x4A, 0x2A)), ("chimney", 180, 260, (0x8A, 0x4A, 0x32)),
         ("totem band", 410, 265, (0xC8, 0x9A, 0x3C))]
# Regions where an effect must show: (what, box, test on a pixel, least pixels).
EFFECTS = [("smoke: grey puffs above the chimney", (150, 100, 220, 200),
            lambda p: min(p) > 120 and max(p) - min(p) < 40, 200),
           ("fire: bright warm flames on the totem", (370, 150, 430, 226),
            lambda p: p[0] > 230 and p[1] > 150 and p[0] >= p[2] + 60, 150),
           ("sparks: warm points around the stone", (540, 150, 760, 380),
            lambda p: p[0] > 150 and p[0] > p[2] + 60, 100)]


def run_sample(exe, shot, opengl=False):
    return demo_scene_test.run_scene(exe, shot, FRAMES, "the particle sample", opengl)


def check(image):
    failures = []
    for what, x, y, want in PROPS:
        got = image.getpixel((x, y))
        if any(abs(g - w) > TOLERANCE for g, w in zip(got, want)):
            failures.append("%s at %d,%d: %s instead of %s" % (what, x, y, got, want))
    for what, box, test, least in EFFECTS:
        n = sum(1 for p in image.crop(box).getdata() if test(p))
        if n < least:
            failures.append("%s: %d pixels in %s, at least %d" % (what, n, box, least))
    return failures


def main(argv):
    return demo_scene_test.scene_main(argv, __doc__, run_sample, "particle_sample.png", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
