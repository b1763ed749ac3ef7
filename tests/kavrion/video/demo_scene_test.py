#!/usr/bin/python3
"""The demo scene under Wine: its back buffer after a fixed number of frames,
judged by hand-computed pixels in flat regions and by the golden image.

usage: demo_scene_test.py [--opengl] <kavrion_demo_scene.exe> <golden.png> <output folder>
       demo_scene_test.py --update <kavrion_demo_scene.exe> <golden.png>
Runs inside tools/wine-env. On a mismatch the screenshot and a difference image
stay in the output folder. With --opengl the scene starts through the OpenGL
factory; Mesa's overrides in the environment (MESA_GL_VERSION_OVERRIDE,
MESA_EXTENSION_OVERRIDE) choose a lower rung, whose own differences are listed
in RUNG_DIFFERENCES; the golden image holds for the 1.4 rung only. The
Direct3D run also starts the scene over the whole screen ("--window
fullscreen", the memory benchmark's): its back buffer has the screen's size
and the same picture stretched; a window size of 0 is refused.
"""

import os
import subprocess
import sys

from PIL import Image, ImageChops

FRAMES = 32
SIZE = (800, 450)
# Golden comparison: small rasteriser differences pass, a changed picture does not.
MEAN_LIMIT = 0.5         # mean absolute difference per channel
BAD_PIXEL_DIFF = 24      # a channel this far off makes a pixel "bad"
BAD_PIXEL_SHARE = 0.0005  # at most this share of bad pixels (180 of 800 x 450)
PROBE_TOLERANCE = 3
STRETCH_MEAN_LIMIT = 4.0  # the screen-size picture scaled back: only resampling differs

BACKGROUND = (0x1C, 0x26, 0x33)
DARK = (0x1F, 0x6F, 0x78)
LIGHT = (0xE0, 0xB0, 0x50)
TEXEL = (245, 232, 199, 235)  # "frame_centre" of interface/demo_frame
TINT = (0xE0, 0x50, 0x30)
ALPHA = 200


def mul(a, b):
    return a * b / 255.0


def swatch(mode, dst):
    """One blend-mode cell's swatch over a backdrop colour, as the device blends."""
    sa = mul(ALPHA, TEXEL[3]) / 255.0
    out = []
    for c in range(3):
        src = mul(TINT[c], TEXEL[c])
        d = dst[c]
        if mode == "normal":
            v = src * sa + d * (1 - sa)
        elif mode == "multiply":  # colour premultiplied by the alpha; source x destination
            v = mul(mul(TINT[c], ALPHA), TEXEL[c]) * d / 255.0 + d * (1 - sa)
        elif mode == "additive":
            v = src * sa + d
        elif mode == "subtract":
            v = d - src * sa
        elif mode == "screen":
            v = mul(mul(TINT[c], ALPHA), TEXEL[c]) * (1 - d / 255.0) + d
        elif mode == "opaque":  # the texture's alpha ignored
            v = src * ALPHA / 255.0 + d * (1 - ALPHA / 255.0)
        else:  # vertex colour: the tint through the texture's alpha
            v = TINT[c] * sa + d * (1 - sa)
        out.append(max(0, min(255, round(v))))
    return tuple(out)


def over(src, alpha, dst):
    a = alpha / 255.0
    return tuple(round(s * a + d * (1 - a)) for s, d in zip(src, dst))


# Blend-mode cells that a lower OpenGL rung draws otherwise: (mode, the highest
# rung that differs, what it draws instead over a backdrop colour, why).
RUNG_DIFFERENCES = [
    ("subtract", 13, lambda dst: swatch("additive", dst),
     "the subtractive blend needs the 1.4 blend equation, so the blend stays additive"),
    ("opaque", 12, lambda dst: swatch("normal", dst),
     "one stage of texture-environment modes cannot replace the texture's alpha"),
    ("vertex", 12, lambda dst: over(TINT, ALPHA, dst),
     "one stage without a combiner: selecting the vertex colour turns texturing off, "
     "and the texture's alpha with it"),
]


def opengl_rung():
    """The rung the factory chooses under this process's Mesa overrides."""
    version = os.environ.get("MESA_GL_VERSION_OVERRIDE")
    no_s3tc = "-GL_EXT_texture_compression_s3tc" in os.environ.get("MESA_EXTENSION_OVERRIDE", "")
    if not version:
        return 14
    major, _, minor = version.partition(".")
    number = int(major) * 10 + int(minor or 0)
    if number >= 14:
        return 14
    if number == 13 and no_s3tc:
        return 12
    return number if number >= 11 else 0


def probes(rung=14):
    """(what, x, y, colour) in flat regions of the scene, as the rung draws them."""
    table = [("background", 420, 430, BACKGROUND),
             ("floor", 100, 414, (0x4A, 0x3C, 0x2C)),
             ("progress bar", 300, 174, (95, 150, 215)),
             ("trough beyond the clip", 400, 174, (130, 130, 130)),
             ("sector before its start", 312, 330, BACKGROUND),
             ("sector swept", 370, 340, over([mul(t, c) for t, c in
                                              zip((0xF0, 0xC0, 0x40), TEXEL)], TEXEL[3],
                                             BACKGROUND)),
             ("sector swept below", 320, 400, over([mul(t, c) for t, c in
                                                    zip((0xF0, 0xC0, 0x40), TEXEL)],
                                                   TEXEL[3], BACKGROUND)),
             ("text panel", 460, 430, over((0x10, 0x18, 0x20), 0xC0, BACKGROUND))]
    modes = ["normal", "multiply", "additive", "subtract", "screen", "opaque", "vertex"]
    for i, mode in enumerate(modes):
        left = 16 + 110 * i
        draw = lambda dst, m=mode: swatch(m, dst)
        for differing, highest, instead, why in RUNG_DIFFERENCES:
            if differing == mode and rung <= highest:
                draw = instead
        table.append(("%s backdrop dark" % mode, left + 5, 20, DARK))
        table.append(("%s backdrop light" % mode, left + 95, 20, LIGHT))
        table.append(("%s over dark" % mode, left + 32, 56, draw(DARK)))
        table.append(("%s over light" % mode, left + 70, 56, draw(LIGHT)))
    return table


# The colour mark-up: enough pixels of each code's colour inside the word it marks
# (glyph interiors are drawn in the vertex colour exactly).
MARKUP = [("heading ^999", (470, 200, 770, 240), (255, 255, 255)),
          ("^960 orange", (550, 265, 655, 298), (255, 171, 3)),
          ("^151 green", (665, 265, 760, 298), (31, 143, 31)),
          ("^910 red", (555, 295, 615, 328), (255, 31, 3)),
          ("block colour after ^C", (470, 325, 770, 420), (0xE8, 0xDC, 0xC0))]
MARKUP_PIXELS = 40


def check_markup(image):
    failures = []
    for what, box, want in MARKUP:
        region = image.crop(box).getdata()
        n = sum(1 for p in region if all(abs(g - w) <= PROBE_TOLERANCE for g, w in zip(p, want)))
        if n < MARKUP_PIXELS:
            failures.append("%s: %d pixels of %s in %s" % (what, n, want, box))
    return failures


def run_scene(exe, shot, frames=FRAMES, what="the demo scene", opengl=False, extra=()):
    """The screenshot of a scene sample after its frames (the particle sample's test
    runs its program through this too); opengl starts it through the OpenGL factory,
    extra options follow."""
    if os.path.exists(shot):
        os.remove(shot)
    env = dict(os.environ)
    env.setdefault("WINEDEBUG", "-all")
    driver = ["--driver", "opengl"] if opengl else []
    rc = subprocess.run(["wine", exe, "--screenshot", "Z:" + shot, "--frames", str(frames)] + driver +
                        list(extra),
                        stdin=subprocess.DEVNULL, cwd=os.path.dirname(exe), env=env,
                        timeout=120).returncode
    if rc != 0:
        raise SystemExit("%s exited with %d" % (what, rc))
    if not os.path.exists(shot):
        raise SystemExit("%s wrote no screenshot" % what)
    return Image.open(shot).convert("RGB")


def check_probes(image, rung=14):
    failures = []
    for what, x, y, want in probes(rung):
        got = image.getpixel((x, y))
        if any(abs(g - w) > PROBE_TOLERANCE for g, w in zip(got, want)):
            failures.append("%s at %d,%d: %s instead of %s" % (what, x, y, got, want))
    return failures


def check_golden(image, golden_path, folder):
    golden = Image.open(golden_path).convert("RGB")
    if golden.size != image.size:
        return ["size %s, golden %s" % (image.size, golden.size)]
    diff = ImageChops.difference(image, golden)
    channels = list(diff.getdata())
    mean = sum(sum(p) for p in channels) / (3.0 * len(channels))
    bad = sum(1 for p in channels if max(p) > BAD_PIXEL_DIFF) / float(len(channels))
    if mean <= MEAN_LIMIT and bad <= BAD_PIXEL_SHARE:
        return []
    diff.point(lambda v: min(255, v * 8)).save(os.path.join(folder, "demo_scene_diff.png"))
    return ["golden: mean difference %.3f (limit %.1f), %.4f%% bad pixels (limit %.2f%%)"
            % (mean, MEAN_LIMIT, bad * 100, BAD_PIXEL_SHARE * 100)]


def scene_main(argv, doc, run, shot_name, checks, size=SIZE, opengl_checks=None):
    """The command line of a scene sample's test: "--update EXE GOLDEN" remakes the
    golden image, "[--opengl] EXE GOLDEN FOLDER" judges a new screenshot by
    checks(image) and the golden image. run(exe, shot, opengl) takes the
    screenshot; with --opengl, opengl_checks(image, rung) replaces checks and the
    golden image holds for the 1.4 rung only."""
    if len(argv) == 4 and argv[1] == "--update":
        shot = os.path.abspath(argv[3])
        image = run(os.path.abspath(argv[2]), shot + ".new.png", False)
        image.save(shot, optimize=True)
        os.remove(shot + ".new.png")
        return 0
    opengl = len(argv) > 1 and argv[1] == "--opengl" and opengl_checks is not None
    if opengl:
        argv = argv[:1] + argv[2:]
    if len(argv) != 4:
        print(doc, file=sys.stderr)
        return 2
    exe, golden, folder = (os.path.abspath(a) for a in argv[1:])
    os.makedirs(folder, exist_ok=True)
    image = run(exe, os.path.join(folder, shot_name), opengl)
    if image.size != size:
        print("screenshot size %s instead of %s" % (image.size, size))
        return 1
    rung = opengl_rung() if opengl else 14
    failures = opengl_checks(image, rung) if opengl else checks(image)
    if rung == 14:
        failures += check_golden(image, golden, folder)
    for line in failures:
        print(line)
    return 1 if failures else 0


def demo_checks(image, rung):
    for mode, highest, _, why in RUNG_DIFFERENCES:
        if rung <= highest:
            print("OpenGL %d.%d draws %s differently: %s" % (rung // 10, rung % 10, mode, why))
    return check_probes(image, rung) + check_markup(image)


def check_full_screen(exe, golden_path, folder):
    """The scene over the whole screen: the screen's size, the golden picture stretched
    (compared at the view's size); a window of 0 pixels is refused."""
    failures = []
    shot = os.path.join(folder, "demo_scene_full.png")
    image = run_scene(exe, shot, what="the demo scene over the screen", extra=["--window", "fullscreen"])
    screen = tuple(int(v) for v in os.environ.get("ORVU_SCREEN", "1366x768x24").split("x")[:2])
    if image.size != screen:
        return ["over the screen: size %s instead of %s" % (image.size, screen)]
    golden = Image.open(golden_path)
    small = image.resize(SIZE, Image.BILINEAR)
    diff = ImageChops.difference(small, golden.convert("RGB"))
    mean = sum(sum(p) for p in diff.getdata()) / (3.0 * SIZE[0] * SIZE[1])
    if mean > STRETCH_MEAN_LIMIT:
        failures.append("over the screen: mean difference %.2f to the golden (limit %.1f)"
                        % (mean, STRETCH_MEAN_LIMIT))
    rc = subprocess.run(["wine", exe, "--window", "0x450"], stdin=subprocess.DEVNULL,
                        cwd=os.path.dirname(exe), timeout=60,
                        env=dict(os.environ, WINEDEBUG="-all")).returncode
    if rc != 2:
        failures.append("a window of 0 x 450 exited with %d instead of 2" % rc)
    return failures


def main(argv):
    def checks(image):
        exe, golden, folder = (os.path.abspath(a) for a in argv[-3:])
        return demo_checks(image, 14) + check_full_screen(exe, golden, folder)
    return scene_main(argv, __doc__,
                      lambda exe, shot, opengl: run_scene(exe, shot, opengl=opengl),
                      "demo_scene.png", checks, opengl_checks=demo_checks)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
