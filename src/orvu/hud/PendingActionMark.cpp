// orvu::PendingActionMark: the points of pending records and walking workers, and the mark there.
#include "orvu/hud/PendingActionMark.h"

#include <vector>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {

PendingActionMark::PendingActionMark()
    : Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new")) {
  hud::showCentredFrame(*this, kFrame);
}

void PendingActionMark::collectPoints(const Level& level, std::vector<kavrion::Point>& out) {
  // Emptying the vector keeps its memory, so the member passed in by drawOver is not allocated
  // anew each frame.
  out.clear();
  for (const kavrion::game::strategy::ActionTarget& record : level.pendingActions) {
    // A record whose object is gone gives no point.
    if (record.object) out.push_back(record.object->getActionButtonPosition());
  }
  for (const LevelWorker* worker : level.workers) {
    // Points are not checked for duplicates: two workers walking to one target add its point
    // twice, and the mark is drawn there twice.
    if (worker->state == kWorkerWalkingToJob && worker->target) {
      out.push_back(worker->target->getActionButtonPosition());
    }
  }
}

void PendingActionMark::drawOver(const Level& level) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  collectPoints(level, points_);
  for (const kavrion::Point& p : points_) {
    // One sprite serves all points, so it is moved before each draw and afterwards stays at the
    // last point.
    positionX = p.x;
    positionY = p.y;
    renderer->drawSprite(*this);
  }
}

}  // namespace orvu
