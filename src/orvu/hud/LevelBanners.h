#pragma once
// The level's two banners: the start banner that invites the first order while
// the level waits, and the completion picture that grows in when the tasks are
// met, stays and fades out (or is skipped to its fade-out).
#include "kavrion/ui/Window.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class LevelStartBanner : public kavrion::ui::Window {
 public:
  // Centred, the localised "start_level" in "adlibbt64"; hidden.
  LevelStartBanner();
};

class LevelCompleteBanner : public kavrion::video::Sprite {
 public:
  // The localised "level_complette" picture; fade 0 shows nothing.
  LevelCompleteBanner();

  // The fade runs down over the tuning's completion time; the picture grows in
  // over the first fifth and fades out over the last tenth.
  void update(float dt);
  // Jumps to the fade-out.
  void skip();
  // At the centre of the view while the fade is not negative.
  void draw();

  float fade = 0.0f;  // 1 when started; negative when finished
};

}  // namespace orvu
