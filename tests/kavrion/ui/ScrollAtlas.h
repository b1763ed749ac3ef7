#pragma once
// The atlas of the scroll bar tests and schemes, "interface/scroll": a 256 x 64
// texture with the bar (200 x 20) and the slider (20 x 20), each in an enabled and
// a disabled image, numbered 0 bar, 1 bar off, 2 knob, 3 knob off.
namespace kavrion::ui::test {

constexpr const char* kScrollAtlas = "interface/scroll";
constexpr int kScrollAtlasWidth = 256;
constexpr int kScrollAtlasHeight = 64;
constexpr const char* kScrollAtlasDescription =
    "<texture_atlas version='1' width='256' height='64'>"
    "<image name='bar' x='0' y='0' width='200' height='20'/>"
    "<image name='bar_off' x='0' y='20' width='200' height='20'/>"
    "<image name='knob' x='200' y='0' width='20' height='20'/>"
    "<image name='knob_off' x='220' y='0' width='20' height='20'/>"
    "</texture_atlas>";

}  // namespace kavrion::ui::test
