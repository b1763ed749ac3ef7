#pragma once
// A comics between levels: "comics/lvl<nn>.xml" names its pictures in order, each
// a 1366 x 768 atlas, and a music under the whole comics:
//   <comics name="intro"><music filename="music/comics.ogg"/>
//     <frame image="comics/lvl00_1" camera_position="0.2"/> ...</comics>
// A picture's caption is the text "cmx_<t>" and its voice "sound/vo/cmx_<t>.ogg",
// t being the picture's name without folder and extension. Each picture fades in
// over a second (its voice starts once it is in), stays until Enter, a click or
// pad 0 or 7 lets go, and fades out over a second; the next follows. The music
// fades in with the first picture and out with the last; then the comics is
// finished.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "kavrion/video/VideoTypes.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::sound {
class Instance2D;
}
namespace kavrion::video {
class TextMesh;
}

namespace orvu {

class ComicsFrame {
 public:
  static constexpr int32_t kPictureWidth = 1366;
  static constexpr int32_t kPictureHeight = 768;

  // Over the picture of that atlas name (null when it does not load); without a
  // camera position the camera starts at (0, 0).
  ComicsFrame(const char* image, bool hasCameraPosition, float cameraX);

  kavrion::video::Sprite sprite;
  kavrion::game::strategy::LevelCamera camera;
  kavrion::String title;  // the picture's name without folder and extension
};

class Comics {
 public:
  // The band under the caption, in picture pixels.
  static constexpr int32_t kBandHeight = 143;
  static constexpr int32_t kBandBottom = 763;
  static constexpr int32_t kMarginX = 5;
  static constexpr int32_t kMarginY = 1;

  Comics();
  ~Comics();
  Comics(const Comics&) = delete;
  Comics& operator=(const Comics&) = delete;

  // Reads and parses the file; false with one diagnostic when it cannot be read,
  // does not parse, has no <comics> root, no "name", or a <music> without
  // "filename". A <frame> without "image" is skipped.
  bool load(const char* fileName);
  // One update with no time step, then the music from its start, looped. A comics
  // without a single picture is finished here.
  void start();
  void update(float dt);
  // Under the offset of viewOrigin, which the screen sets: the picture, the band
  // and the caption fixed on the screen.
  void draw();
  // Picture i current (past the last: finished, on the last).
  void showFrame(int32_t index);
  // The view origin of the current frame's camera; the origin without frames.
  kavrion::Point viewOrigin() const;
  // The band's rectangle in picture pixels as the last draw placed it.
  kavrion::video::Rectangle band() const { return band_; }

  kavrion::String path;
  kavrion::String name;
  std::vector<ComicsFrame*> frames;
  int32_t current = 0;
  float fade = 0.0f;
  kavrion::video::TextMesh* caption = nullptr;
  bool fadingOut = false;
  bool finished = false;
  kavrion::sound::Instance2D* music = nullptr;  // one reference each
  kavrion::sound::Instance2D* voice = nullptr;

 private:
  ComicsFrame* currentFrame() const;
  uint8_t pictureAlpha() const;

  kavrion::video::Rectangle band_ = {};
};

}  // namespace orvu
