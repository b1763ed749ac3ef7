#pragma once
// The optional more-games banner: a full-screen picture from "pmg.xml" with link
// areas, shown over the main menu on request. It fades in, highlights the area
// under the cursor, and fades out on Escape, pad button 6, a click beside the
// picture or a click on an area; a click on an area with a web link opens it.
// One banner at a time; it deletes itself once faded out. Main thread only.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"

namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video

namespace kavrion::moregames {

// Picture pixels; right and bottom are x + width and y + height (inclusive bounds).
struct LinkArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  float highlight = 0.0f;
  String link;
};

class Banner {
 public:
  // Loads "pmg.xml" and runs one update with no time step.
  Banner();
  ~Banner();
  Banner(const Banner&) = delete;
  Banner& operator=(const Banner&) = delete;

  // False when the file is missing, does not parse or has no root element.
  bool load();
  void update(float dt);
  void handleInput(float dt);
  void draw(video::IRender2D& renderer);
  bool isClosed() const { return closing_ && alpha_ <= 0.0f; }

  video::Sprite* getSprite() const { return sprite_; }
  float getAlpha() const { return alpha_; }
  bool isClosing() const { return closing_; }
  const std::vector<LinkArea>& getAreas() const { return areas_; }

 private:
  video::Sprite* sprite_ = nullptr;
  float alpha_ = 0.0f;
  bool closing_ = false;
  std::vector<LinkArea> areas_;
};

// Opens a link that isLinkSafe accepted; true when it was handed on.
using LinkOpener = bool (*)(const char* link);

// An http or https URL (scheme case ignored) with something after "//" and no
// control characters; everything else (paths, programs, other schemes) is refused.
bool isLinkSafe(const char* link);
// Opens an accepted link through the opener; a refused one is logged and dropped.
bool openLink(const char* link);
// The shell's default action unless a test replaced it (null restores it).
void setLinkOpener(LinkOpener opener);

// Availability: whether "pmg.xml" exists in the file system now.
void init();
bool fileExists();
bool isAvailable();
// Creates the banner when available and none is shown.
void show();
bool isShown();
// Updates the banner and deletes it once it has faded out.
void update(float dt);
// The banner over the view (the facade's renderer when none is given).
void draw();
void draw(video::IRender2D& renderer);
void drawIfShown();
void shutdown();
// The banner, null when none is shown.
Banner* getBanner();

}  // namespace kavrion::moregames
