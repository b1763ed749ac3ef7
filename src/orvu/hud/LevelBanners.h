#pragma once
// The level's two banners: the start banner that invites the first order while
// the level waits, and the completion picture that grows in when the tasks are
// met, stays and fades out (or is skipped to its fade-out).
#include <cstdint>

#include "kavrion/ui/Window.h"
#include "kavrion/video/render2d/Sprite.h"

namespace orvu {

class LevelStartBanner : public kavrion::ui::Window {
 public:
  // Centred, the localised "start_level" in "adlibbt64"; hidden.
  LevelStartBanner();
};

// The level frame's step of the start banner: shown while the level waits for its
// first order (state 1) and no dialog line is shown; it fades in and out, but goes
// at once when a line comes up.
void updateStartBanner(LevelStartBanner* banner, float dt, int32_t levelState, bool dialogShown);

class LevelCompleteBanner : public kavrion::video::Sprite {
 public:
  // The localised "level_complette" picture; fade 0 shows nothing.
  LevelCompleteBanner();

  // The fade runs down over the tuning's completion time D; the picture grows in
  // over the first fifth and fades out over the last tenth. D of 0 or less ends
  // it at once (fade -1).
  void update(float dt);
  // Jumps to the fade-out.
  void skip();
  // At the centre of the view while the fade is not negative.
  void draw();

  float fade = 0.0f;  // 1 when started; negative when finished
};

}  // namespace orvu
