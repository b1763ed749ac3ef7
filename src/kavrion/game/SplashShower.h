#pragma once
// The logos shown before the main menu, read from "logos/logos.xml": each fades in
// from black over 1 s, stands for its duration and fades out to black over 1 s.
// A skippable logo jumps to its fade-out on Enter, Escape, a left click or pad
// button 0 or 7, consuming those events. Main thread only.
#include <cstdint>
#include <vector>

#include "kavrion/video/Color.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::video {
class IRender2D;
}

namespace kavrion::game {

class SplashLogo : public video::Sprite {
 public:
  // Takes over the atlas; a negative duration counts as 0.
  SplashLogo(video::TextureAtlas* atlas, video::Color backColour, bool stretch, float duration,
             bool skippable);

  // Advances the timeline and, while skippable and not yet fading out, skips on
  // the player's inputs, logging where the timeline jumped.
  void update(float dt);
  // Fading in: to the same brightness on the fade-out side; standing: to the
  // start of the fade-out; fading out: nothing.
  void skip();
  void restart() { elapsed = -1.0f; }
  bool isOver() const { return elapsed >= duration + 1.0f; }
  // The back colour (unless the image covers the view) and the image centred,
  // scaled to fit the view when stretched.
  void draw(video::IRender2D& renderer);

  video::Color backColour;
  bool stretch;
  float duration;
  bool skippable;
  // -1..0 fading in, 0..duration standing, then fading out.
  float elapsed = -1.0f;
};

class SplashShower {
 public:
  // Reads the logos and starts the first; finished at once without any.
  SplashShower();
  ~SplashShower();
  SplashShower(const SplashShower&) = delete;
  SplashShower& operator=(const SplashShower&) = delete;

  void update(float dt);
  // The current logo on the facade's renderer; nothing once finished.
  void drawCurrent();
  void drawCurrent(video::IRender2D& renderer);

  bool isFinished() const { return finished_; }
  const std::vector<SplashLogo*>& getLogos() const { return logos_; }
  uint32_t getCurrentIndex() const { return current_; }

  // Appends the loadable logos of "logos/logos.xml".
  void scanXML();

 private:
  // Moves past every logo that is over; finished after the last.
  void advance();

  std::vector<SplashLogo*> logos_;
  uint32_t current_ = 0;
  bool finished_ = false;
};

}  // namespace kavrion::game
