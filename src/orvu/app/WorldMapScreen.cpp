// The world map screen's entry, frame and drawing.
#include "orvu/app/WorldMapScreen.h"

#include "kavrion/game/strategy/DialogSystem.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/frontend/AchievementPopups.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/level/LevelContext.h"

namespace orvu {

void WorldMapScreen::open(int32_t /*from*/) { frontendContext().worldMap->open(); }

void WorldMapScreen::update(float dt, const kavrion::Point& cursor) {
  if (levelContext().dialogs) levelContext().dialogs->update(dt);
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->update(dt);
  if (frontendContext().achievements) frontendContext().achievements->update(dt);
  if (frontendContext().worldMap) frontendContext().worldMap->update(dt, cursor);
}

void WorldMapScreen::draw(kavrion::video::IRender2D& /*renderer*/) {
  if (frontendContext().worldMap) frontendContext().worldMap->draw();
  if (hudContext().tooltip) hudContext().tooltip->draw();
  if (levelContext().dialogs && levelContext().dialogs->presenter) levelContext().dialogs->draw();
  if (frontendContext().achievementPopups) frontendContext().achievementPopups->draw();
}

}  // namespace orvu
