// orvu::MainBar: the window docked at the top left, updated while the level waits or plays.
#include "orvu/hud/MainBar.h"

#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {

MainBar::MainBar() {
  dockFlags = 1 | 4;  // left and top
  width = kWidth;
  height = kHeight;
}

void MainBar::updateFromLevel(float dt, const kavrion::Point& pointer) {
  const Level* level = levelContext().level;
  const bool live = level && (level->state == kLevelWaiting || level->state == kLevelPlaying);
  update(dt, live ? pointer : kavrion::ui::kFarCursor);
}

}  // namespace orvu
