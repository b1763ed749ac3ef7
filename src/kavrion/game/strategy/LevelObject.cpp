// LevelObject: the level-object base with its action protocol, drawing layers,
// XML hooks and the paced emission of drops.
#include "kavrion/game/strategy/LevelObject.h"

#include <cmath>

#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/game/strategy/LevelObjectActionProgressShower.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::game::strategy {
namespace {

// State shared by all level objects: createFromXml calls the factory, cellPoint uses the placing
// function and its report flag, and spawnNextDrop reads the pacing. The setters below replace
// these values without any locking.
LevelObject::FactoryCallback g_factory = nullptr;
LevelObject::CellPointFunction g_cellPoint = nullptr;
bool g_reportedNoCellPoint = false;
DropPacing g_pacing;

// Only the first character counts; null and empty text both yield 0 here and so read as false.
bool startsTrue(const char* text) {
  char c = text ? text[0] : 0;
  return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

void drawSprite(const video::Sprite* sprite) {
  video::IRender2D* renderer = video::getRenderer();
  if (sprite && renderer) renderer->drawSprite(*sprite);
}

// Cells and shifts come from level and data files: a sum past the int32 range
// wraps instead of overflowing.
int32_t wrappedSum(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The signed smaller of an amount and the batch.
int32_t takeAmount(int32_t amount, uint32_t batch) {
  // The batch is capped at INT32_MAX so that the cast cannot turn it negative. A negative amount
  // lies below every limit and is returned whole.
  int32_t limit =
      batch > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(batch);
  return amount < limit ? amount : limit;
}

}  // namespace

LevelObject::LevelObject(const Point& cell, const Point& footprint)
    : cell(cell), footprint(footprint) {}

LevelObject::~LevelObject() {
  delete progressShower;
  delete boundPolygon;
  delete actionButton;
  delete attachment;
  delete mainSprite;
  delete shadowSprite;
  delete groundSprite;
}

bool LevelObject::saveXML(pugi::xml_node& node) {
  node.append_attribute("x").set_value(cell.x);
  node.append_attribute("y").set_value(cell.y);
  if (decoration) node.append_attribute("decoration").set_value("true");
  return true;
}

void LevelObject::update(float dt) {
  float k = 1.0f;
  // The fade covers the last second of the timer: 0.25 left gives k = 0.75, while a timer of 3
  // keeps the object invisible until it falls below 1. The clamp catches the step on which the
  // timer drops below zero.
  if (revealTimer > 0.0f) {
    revealTimer -= dt;
    k = 1.0f - revealTimer;
    k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
  }
  float a = alpha * k;
  if (groundSprite) {
    groundSprite->colour = video::Color(colour);
    groundSprite->setAlpha(a);
    groundSprite->update(dt);
  }
  if (mainSprite) {
    mainSprite->colour = video::Color(colour);
    mainSprite->setAlpha(a);
    int32_t events = mainSprite->update(dt);
    // The hook runs in the middle of the update, so the shadow, shower and button steps below see
    // whatever it changed.
    if (events != 0) onAnimationEvent(events);
  }
  if (shadowSprite) {
    shadowSprite->setAlpha(a);
    shadowSprite->update(dt);
  }
  // Both ends are excluded, as in draw, so the shower is neither updated nor drawn at exactly 0 or
  // from 1 on.
  if (progressShower && progress > 0.0f && progress < 1.0f) {
    progressShower->update(dt, progress, getProgressShowerPosition());
  }
  // Repeated on each update because an automatic position depends on the sprite's current image,
  // which the animation may have changed.
  if (actionButton) actionButton->setPosition(getActionButtonPosition());
}

// The timer may run far below zero while nothing is pending. That time is not saved up, since
// spawnNextDrop sets the timer anew instead of adding to it.
void LevelObject::tick(float dt) { dropTimer -= dt; }

void LevelObject::setCellPosition(const Point& newCell) {
  // Stored before the calls below because updateActionPoints derives the point cells from this
  // field.
  cell = newCell;
  setScreenPosition(cellPoint(newCell));
  updateActionPoints();
}

// Progress is the fraction done: at speed 0.5, two calls with a time of 1 reach 1.0. Reaching it
// does not end the action here; running stays set until finishAction or stopAction is called.
bool LevelObject::progressAction(uint32_t action, float time) {
  if (!running) return true;
  if (action != runningAction) return false;
  progress += runningCost ? time * runningCost->speed : time;
  return progress >= 1.0f;
}

// An action already running is simply replaced: its progress is lost and its drop list is not paid
// out. The cost pointer is kept until the action ends, so the record must live that long.
void LevelObject::startAction(uint32_t action) {
  runningAction = action;
  runningCost = getActionCost(action);
  progress = 0.0f;
  running = true;
}

void LevelObject::stopAction() {
  runningAction = 0;
  runningCost = nullptr;
  progress = 0.0f;
  running = false;
}

void LevelObject::finishAction() {
  // The yield has to be collected before stopAction, which clears runningCost.
  if (runningCost && !isResourceListEmpty(runningCost->drop))
    pendingGain.addList(runningCost->drop);
  stopAction();
}

std::vector<ActionPoint>& LevelObject::getActionPoints(uint32_t /*action*/) { return actionPoints; }

Point LevelObject::getCellPosition() const { return cell; }

void LevelObject::loadXML(const pugi::xml_node& node) {
  setCellPosition(Point{node.attribute("x").as_int(0), node.attribute("y").as_int(0)});
  // A flag already set, for example by the factory, stays set even if the file says otherwise.
  if (!decoration) decoration = startsTrue(node.attribute("decoration").value());
}

void LevelObject::setScreenPosition(const Point& point) {
  if (groundSprite) {
    groundSprite->positionX = point.x;
    groundSprite->positionY = point.y;
  }
  if (shadowSprite) {
    shadowSprite->positionX = point.x;
    shadowSprite->positionY = point.y;
  }
  if (mainSprite) {
    // The polygon is moved by the difference between the new and the old sprite position, so this
    // must come before the sprite's position is overwritten. Without a main sprite the polygon
    // stays where it is.
    if (boundPolygon) {
      boundPolygon->translate(
          Point{point.x - mainSprite->positionX, point.y - mainSprite->positionY});
    }
    mainSprite->positionX = point.x;
    mainSprite->positionY = point.y;
  }
  // Comes last because the button's position is calculated from the sprite positions set above.
  if (actionButton) actionButton->setPosition(getActionButtonPosition());
}

void LevelObject::clearActionPoints() { actionPoints.clear(); }

uint32_t LevelObject::updateActionPoints() {
  for (ActionPoint& p : actionPoints)
    p.cell = Point{wrappedSum(cell.x, p.shift.x), wrappedSum(cell.y, p.shift.y)};
  return static_cast<uint32_t>(actionPoints.size());
}

bool LevelObject::isFootprintCell(const Point& /*cell*/) const { return true; }

CellRect LevelObject::getAntiFogRect() const { return kNoAntiFogRect; }

bool LevelObject::isPointInAntiFog(const Vector2& /*point*/) const { return false; }

bool LevelObject::isCellInAntiFog(const Point& /*cell*/) const { return false; }

float LevelObject::getAntiFogDistance(const Vector2& /*point*/) const { return 1.0f; }

void LevelObject::updateVisualState() {}

void LevelObject::onStateChanged() {}

void LevelObject::draw(int32_t layer) {
  switch (layer) {
    case kLayerGround: drawSprite(groundSprite); break;
    case kLayerShadow: drawSprite(shadowSprite); break;
    case kLayerMain: drawSprite(mainSprite); break;
    case kLayerInterface:
      if (progressShower && progress > 0.0f && progress < 1.0f) progressShower->draw();
      if (actionButton && !decoration && !unreachable && !running && !inFog && !hidden) {
        actionButton->draw();
      }
      break;
    default: break;
  }
}

void LevelObject::onAnimationEvent(int32_t /*count*/) {}

void LevelObject::onAttachToLevel() {}

LevelObject* LevelObject::createFromXml(const pugi::xml_node& node) {
  if (!node || !g_factory) return nullptr;
  LevelObject* object = g_factory(node);
  if (!object) return nullptr;
  // The order matters: the fields are loaded first, then a zero-length update passes alpha and
  // colour on to the sprites without advancing time, and the two hooks run last on an object that
  // is already placed.
  object->loadXML(node);
  object->update(0.0f);
  object->updateVisualState();
  object->onStateChanged();
  return object;
}

void LevelObject::setFactoryCallback(FactoryCallback callback) { g_factory = callback; }

LevelObject::FactoryCallback LevelObject::getFactoryCallback() { return g_factory; }

void LevelObject::setCellPointFunction(CellPointFunction function) {
  g_cellPoint = function;
  // Cleared so that a missing function is reported once more if null is registered later.
  g_reportedNoCellPoint = false;
}

LevelObject::CellPointFunction LevelObject::getCellPointFunction() { return g_cellPoint; }

Point LevelObject::cellPoint(const Point& cell) {
  if (g_cellPoint) return g_cellPoint(cell);
  if (!g_reportedNoCellPoint) {
    kavrion::log("%s: no cell-to-point function registered; cells are placed at (0, 0)",
                 "kavrion::game::strategy::LevelObject::cellPoint");
    g_reportedNoCellPoint = true;
  }
  return {};
}

void LevelObject::setDropPacing(uint32_t maxItemsCount, uint32_t maxStepCount,
                                float nextDropWaitTime) {
  g_pacing = DropPacing{maxItemsCount, maxStepCount, nextDropWaitTime};
}

const DropPacing& LevelObject::getDropPacing() { return g_pacing; }

uint32_t LevelObject::getShownActions() {
  // Tested before running, so a hidden or unreachable object shows no action even while one is
  // under way.
  if (decoration || unreachable || inFog || hidden) return 0;
  if (running) return runningAction;
  return getAvailableActions();
}

// Sends out the pending lists one drop at a time, each holding a single kind. A burst lasts from
// the first drop until both lists are empty and keeps one batch size throughout, so gains added
// meanwhile leave in the same portions.
LevelDrop* LevelObject::spawnNextDrop() {
  bool spendLeft = !isResourceListEmpty(pendingSpend);
  if (!spendLeft && isResourceListEmpty(pendingGain)) return nullptr;
  if (dropTimer > 0.0f) return nullptr;
  // Restarted only when a drop really leaves; the early returns above keep the timer as it is.
  dropTimer = g_pacing.nextDropWaitTime;
  if (batch == 0) {
    // The tuning file may write 0; both are divisors.
    uint32_t items = g_pacing.maxItemsCount < 1 ? 1 : g_pacing.maxItemsCount;
    uint32_t steps = g_pacing.maxStepCount < 1 ? 1 : g_pacing.maxStepCount;
    uint32_t total =
        static_cast<uint32_t>(pendingSpend.total()) + static_cast<uint32_t>(pendingGain.total());
    // With 10 items and 5 steps, a total of 30 gives 30 / 10 = 3 < 5 and drops of 10. A total of
    // 100 gives 100 / 5 + 1 = 21, so a single kind leaves as 21, 21, 21, 21 and 16. The added 1
    // keeps the division's remainder from needing a sixth drop. Several kinds can take more drops,
    // as kinds are not mixed.
    batch = total / items < steps ? items : total / steps + 1;
  }
  Resource dropped;
  if (spendLeft) {
    Resource& last = pendingSpend.entries.back();
    int32_t m = takeAmount(last.amount, batch);
    // Built before the list is normalised, because last refers into that list. The minus sign
    // marks the drop as spending.
    dropped = Resource{last.kind, -m};
    last.amount -= m;
    pendingSpend.normalise();
  } else {
    const Resource& last = pendingGain.entries.back();
    int32_t m = takeAmount(last.amount, batch);
    dropped = Resource{last.kind, m};
    pendingGain.subtract(dropped);
    pendingGain.normalise();
  }
  bool gainLeft = !isResourceListEmpty(pendingGain);
  // Resetting the batch makes the next burst work out its own size.
  if (!gainLeft && isResourceListEmpty(pendingSpend)) batch = 0;
  // Maps the random number from 0..1 to -1..1, so 0.25 becomes -0.5. Once no gain is left the
  // spread is 0.
  float spread = gainLeft ? 2.0f * random::nextFloat() - 1.0f : 0.0f;
  return new LevelDrop(getCellPosition(), dropped, this, spread);
}

// Needs a main or a ground sprite, as the pointer is used unchecked; both callers test for that
// first.
Point LevelObject::spritePosition(const Point& offset, bool withHeight) const {
  const video::Sprite* sprite = mainSprite ? mainSprite : groundSprite;
  Point p{sprite->positionX, sprite->positionY};
  if (!offset.isZero()) return Point{p.x + offset.x, p.y + offset.y};
  const video::TextureAtlasImage* image = sprite->currentImage();
  if (!image) return Point{p.x + sprite->pivotX, p.y + sprite->pivotY};
  // Half the image width is added to its left edge: x1 = 10 and x2 = 50 add 20. An odd width
  // rounds down.
  p.x += sprite->pivotX + image->offsetX + (image->x2 - image->x1) / 2;
  p.y += sprite->pivotY + image->offsetY + (withHeight ? (image->y2 - image->y1) / 2 : 0);
  return p;
}

Point LevelObject::getActionButtonPosition() const {
  // With no sprite to measure from, the offset itself serves as the position, whereas the progress
  // shower falls back to (0, 0).
  if (!mainSprite && !groundSprite) return buttonOffset;
  return spritePosition(buttonOffset, true);
}

Point LevelObject::getProgressShowerPosition() const {
  if (!mainSprite && !groundSprite) return Point{};
  return spritePosition(showerOffset, false);
}

void LevelObject::addActionPoints(const ActionPoint* points, uint32_t count) {
  if (!points || count == 0) return;
  // The source must not lie inside this object's own vector, which the insertion may reallocate.
  // Any cell the copied points bring along is overwritten by the update that follows.
  actionPoints.insert(actionPoints.end(), points, points + count);
  updateActionPoints();
}

CellRect LevelObject::getActiveAntiFogRect() const {
  return fogFighter ? getAntiFogRect() : kNoAntiFogRect;
}

bool LevelObject::isCellInActiveAntiFog(const Point& c) const {
  return fogFighter && isCellInAntiFog(c);
}

float LevelObject::getActiveAntiFogDistance(const Vector2& point) const {
  return fogFighter ? getAntiFogDistance(point) : 1.0f;
}

void LevelObject::drawIfVisible(int32_t layer) {
  if (hidden || alpha <= 0.0f) return;
  draw(layer);
}

bool LevelObject::occupiesCell(const Point& c) const {
  if (!collider) return false;
  // The range check comes first, so isFootprintCell is asked only about cells inside the
  // rectangle: a 2 x 3 footprint passes x 0..1 and y 0..2.
  if (c.x < 0 || c.x >= footprint.x || c.y < 0 || c.y >= footprint.y) return false;
  return isFootprintCell(c);
}

void LevelObject::setProgressShower(LevelObjectActionProgressShower* shower) {
  // Setting the same shower again must do nothing; otherwise the object would delete it and keep a
  // dangling pointer.
  if (shower == progressShower) return;
  delete progressShower;
  progressShower = shower;
}

LevelObject::Attachment* LevelObject::takeAttachment() {
  Attachment* taken = attachment;
  // Forgetting the pointer keeps the destructor from deleting what the caller now owns.
  attachment = nullptr;
  return taken;
}

}  // namespace kavrion::game::strategy
