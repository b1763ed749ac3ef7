// One frame of the level: the update, the world update and the draw passes.
#include <algorithm>
#include <cmath>

#include "kavrion/core/MathUtils.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

using kavrion::math::kTwoPi;
constexpr int32_t kLayerGroundInterface = 1;
constexpr int32_t kLayerAfterEffects = 32;
constexpr int32_t kFirstArtefactKind = UserProfile::kFirstArtefactKind;
constexpr int32_t kLastArtefactKind = kFirstArtefactKind + UserProfile::kArtefactCount - 1;

// The fraction in [0, 1), also for negative values: -0.25 gives 0.75. A tiny negative value can
// round up to exactly 1 after the subtraction, which the last test turns into 0.
float wrapUnit(float value) {
  value -= std::floor(value);
  return value >= 1.0f ? 0.0f : value;
}

// The renderer's view rectangle counts when it has a width; without a renderer or with an empty
// rectangle the screen's width stands in.
int32_t viewWidth() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    const kavrion::video::Rectangle view = renderer->getViewRect();
    if (view.left < view.right) return view.width();
  }
  int32_t width = 0, height = 0;
  kavrion::video::getScreenSize(width, height);
  return width;
}

void animateLevelSprite(LevelSprite& entry, float dt) {
  kavrion::video::Sprite* sprite = entry.sprite;
  if (!sprite) return;
  // The phase is counted in whole turns, so alphaSpeed is the number of pulses per second.
  entry.phase = wrapUnit(entry.phase + dt * entry.alphaSpeed);
  // The sine swings both ways, so minAlpha is the middle of the pulse. With 0.5 and 0.8 the alpha
  // runs between 0.2 and 0.8, and the clamp below catches pulses that leave the range 0 to 1.
  const float pulse =
      entry.minAlpha + (entry.maxAlpha - entry.minAlpha) * std::sin(kTwoPi * entry.phase);
  sprite->setAlpha(std::clamp(255.0f * pulse, 0.0f, 255.0f) / 255.0f);
  constexpr float kStill = 1.1920929e-7f;
  if (std::fabs(entry.scrollX) >= kStill || std::fabs(entry.scrollY) >= kStill) {
    sprite->textureOffsetU = wrapUnit(sprite->textureOffsetU + dt * entry.scrollX);
    sprite->textureOffsetV = wrapUnit(sprite->textureOffsetV + dt * entry.scrollY);
  }
  sprite->update(dt);
}

// The ground, ground-interface and shadow passes leave out objects standing in
// the water while it is there, and transparent ones.
bool drawsOnLand(const Level& level, const GameLevelObject* object) {
  if (object->alpha <= 0.0f) return false;
  if (!level.waterLayer || !level.waterLayer->waterPresent) return true;
  const int32_t cell = LevelGrid::cellIndex(object->cell);
  return cell < 0 || cell >= LevelGrid::kCellCount || !level.waterLayer->isWaterCell(cell);
}

void drawSprite(kavrion::video::Sprite* sprite) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (renderer && sprite) renderer->drawSprite(*sprite);
}

void drawLevelSprites(Level& level, uint32_t pass) {
  for (LevelSprite& entry : level.sprites) {
    if (entry.drawPass == pass) drawSprite(entry.sprite);
  }
}

}  // namespace

// The events come last, so what the objects and the pointer post in this call reaches the
// situations in the same frame.
void Level::update(float dt, const kavrion::Point& cursor) {
  updateBeforePointer(dt);
  updatePointerInput(dt, cursor);
  updateAfterPointer(dt);
}

// Advances animations, scrolling and the state of the level's windows. The clock, the workers'
// jobs and the removal of objects belong to updateWorld.
void Level::updateBeforePointer(float dt) {
  if (background) background->update(dt);
  if (caustics) caustics->update(dt);
  if (waterLayer) waterLayer->update(*this, dt);
  for (LevelSprite& entry : sprites) animateLevelSprite(entry, dt);
  updateWorkerAnimations(dt);
  updateUnitAnimations(dt);
  for (GameLevelObject* object : objects) object->update(dt);
  updateDrops(dt);
  if (clouds) {
    cloudOffset.x += wind.x * dt;
    cloudOffset.y += wind.y * dt;
    // Dropping the whole part keeps the sign, so -1.25 becomes -0.25 and the clouds go on from the
    // same place in the texture.
    if (std::fabs(cloudOffset.x) >= 1.0f) cloudOffset.x -= std::trunc(cloudOffset.x);
    if (std::fabs(cloudOffset.y) >= 1.0f) cloudOffset.y -= std::trunc(cloudOffset.y);
    const kavrion::video::Texture* texture = clouds->atlas ? clouds->atlas->texture : nullptr;
    if (texture && texture->width > 0 && texture->height > 0) {
      // The quad shows the texture's full height, and k is how many texture widths then fit across
      // it without distortion. A square texture on a design twice as wide as high gives 2.
      const float k = (float(kDesignWidth) / float(texture->width)) /
                      (float(kDesignHeight) / float(texture->height));
      const float u = cloudOffset.x, v = cloudOffset.y;
      using kavrion::video::kCornerBottomLeft;
      using kavrion::video::kCornerBottomRight;
      using kavrion::video::kCornerTopLeft;
      using kavrion::video::kCornerTopRight;
      clouds->corners[kCornerTopLeft].u = u, clouds->corners[kCornerTopLeft].v = v;
      clouds->corners[kCornerTopRight].u = u + k, clouds->corners[kCornerTopRight].v = v;
      clouds->corners[kCornerBottomLeft].u = u, clouds->corners[kCornerBottomLeft].v = v + 1.0f;
      clouds->corners[kCornerBottomRight].u = u + k;
      clouds->corners[kCornerBottomRight].v = v + 1.0f;
    }
  }
  if (fog) fog->scroll(dt);
  switch (state) {
    case kLevelWaiting:
      // The first queued action starts the level and with it the clock, which updateWorld runs
      // only while playing.
      if (!pendingActions.empty()) state = kLevelPlaying;
      clampCamera();
      break;
    case kLevelPlaying:
      clampCamera();
      break;
    case kLevelNewArtefact:
      // The window is open as long as its flag is set. Once the flag is cleared the states go on
      // from the new artefact to the statistics and then to done.
      if (!newArtefactWindowShown) {
        state = kLevelStatistics;
        statisticsWindowShown = true;
      }
      break;
    case kLevelStatistics:
      if (!statisticsWindowShown) {
        state = kLevelDone;
        fireworksActive = false;
      }
      break;
    default:
      break;
  }
}

void Level::updateAfterPointer(float dt) {
  situations.dispatch(levelEvents());
  askHelpCooldown -= dt;
}

void Level::setAskHelpCooldown(float seconds) { askHelpCooldown = seconds; }

void Level::setCameraPosition(const kavrion::Vector2& position, bool clamped) {
  // clampCamera derives the position from the target, so both are set together; otherwise the next
  // clamp would pull the camera back to the old target.
  camera.clamp = clamped;
  camera.position = camera.target = position;
}

void Level::clampCamera() {
  // A shaking camera may look past the edges until it is handed back.
  if (!camera.clamp) return;
  const int32_t w = viewWidth();
  // Half the view's width is the least distance the camera's centre keeps from either side. With a
  // view 1024 wide, a target 300 pixels from the left edge puts the camera at 512. The target
  // itself is left as it was.
  const int32_t h = w / 2;
  const int32_t x = static_cast<int32_t>(float(kDesignWidth) * camera.target.x);
  if (x < h) {
    camera.position = {float(h) / float(kDesignWidth), 0.5f};
  } else if (x > kDesignWidth - h) {
    camera.position = {float(kDesignWidth - h) / float(kDesignWidth), 0.5f};
  } else {
    camera.position = {std::clamp(camera.target.x, 0.0f, 1.0f),
                       std::clamp(camera.target.y, 0.0f, 1.0f)};
  }
}

void Level::updateWorld(float dt) {
  if (state == kLevelPlaying) updateClock(dt);
  if (state == kLevelCompleted) updateEndSequence();
  // Taken before the updates below and compared after them, to notice a worker who got well in
  // between.
  const int32_t sickBefore = countSickWorkers();
  updateWorkers(dt);
  updateUnits(dt);
  updateGhosts(dt);
  updateObjects(dt);
  updateBoosters(dt);
  if (countSickWorkers() < sickBefore) statistics.curedWorkers += 1;
  // Must follow the comparison above: a worker falling sick here would otherwise hide a cure of
  // the same update.
  if (state == kLevelPlaying) updateSickness(dt);
  // Spending while a dialog shows stays in the list until a check sees it.
  if ((state == kLevelWaiting || state == kLevelPlaying) && !isDialogShown()) {
    checkTasks();
    std::fill(std::begin(spentThisFrame), std::end(spentThisFrame), 0);
  }
}

void Level::updateEndSequence() {
  // Waits for the banner to fade and for the last drops to go. What they bring to the stock then
  // counts in the score and in the search for new artefacts.
  if (bannerFade >= 0.0f || !drops.empty()) return;
  computeScore();
  ProfileStore& users = profileStore();
  const int32_t index = users.currentUserIndex();
  const UserProfile* user = index >= 0 && index < users.userCount() ? &users.currentUser() : nullptr;
  for (int32_t kind = kFirstArtefactKind; kind <= kLastArtefactKind; ++kind) {
    // Artefact n lies in the stock under kFirstArtefactKind + n. One the user already owns is
    // passed over; without a valid user, any artefact in stock counts as new.
    if (stock[kind] <= 0 || (user && user->owned[kind - kFirstArtefactKind])) continue;
    newArtefact = kind - kFirstArtefactKind;
    newArtefactWindowShown = true;
    state = kLevelNewArtefact;
    // The statistics are not opened here; updateBeforePointer does that when the artefact window
    // has closed.
    return;
  }
  statisticsWindowShown = true;
  state = kLevelStatistics;
}

void Level::updateObjects(float dt) {
  bool appended = false;
  bool changed = false;
  // The size is read again on every pass, so successors appended in this loop are visited by it
  // too.
  for (size_t i = 0; i < objects.size(); ++i) {
    GameLevelObject* object = objects[i];
    // The successor and the drop are taken out before the removal below, since releasing the
    // object may destroy it.
    GameLevelObject* successor = object->successor;  // its reference is now ours
    object->successor = nullptr;
    act::LevelDrop* drop = object->spawnNextDrop();
    // A marked object stays until its pending spending and gain are settled, so no resources
    // vanish with it.
    if (object->markedForRemoval && act::isResourceListEmpty(object->pendingSpend) &&
        act::isResourceListEmpty(object->pendingGain)) {
      removeObject(i);
      // The next object has moved into this index. At index 0 the unsigned value wraps around and
      // the loop's increment brings it back to 0.
      --i;
      changed = true;
      bool placeLeft = false;
      // Searched after the removal, so the object just removed no longer counts as a remaining
      // place.
      for (const GameLevelObject* other : objects) {
        placeLeft |= dynamic_cast<const LevelConstructionPlace*>(other) != nullptr;
      }
      if (!placeLeft) postLevelEvent(kEventAllPlacesBuilt, "");
    }
    if (successor) {
      objects.push_back(successor);
      // The links to the level are set first, so that onAttachToLevel can already use them. The
      // level's problem is applied to the successor afterwards, as it came after the level was set
      // up.
      successor->level = this;
      successor->setLevelServices(this);
      successor->onAttachToLevel();
      applyLevelProblem(successor, settings.problem);
      appended = changed = true;
    }
    if (drop) {
      addDrop(drop);
      // Gives up the reference that came with spawnNextDrop, once addDrop has the drop in the
      // list.
      drop->release();
    }
  }
  // A separate loop over the settled list: objects removed above are no longer ticked, and
  // successors get their first tick in this same update.
  for (GameLevelObject* object : objects) object->tick(dt);
  // The main draw pass relies on the objects being in cell order, which appending breaks. Sorting
  // and the navigation are done once here, however many objects changed.
  if (appended) sortObjects();
  if (changed) rebuildNavigation();
}

// Takes the object out of every place handled here that may still point to it, before the list's
// reference is released. A new holder of object pointers needs its own step here, or it is left
// with a dangling one.
void Level::removeObject(size_t index) {
  GameLevelObject* object = objects[index];
  if (hoveredObject == object) hoveredObject = nullptr;
  for (size_t i = 0; i < pendingActions.size();) {
    if (pendingActions[i].object == object) {
      pendingActions.erase(pendingActions.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  unlockObject(object);
  if (auto* place = dynamic_cast<GhostSpawnPlace*>(object)) {
    for (LevelGhost* ghost : ghosts) {
      // The ghosts outlive their place. updateGhosts tests for null before it hands a leaving
      // ghost back.
      if (ghost->spawnPlace == place) ghost->spawnPlace = nullptr;
    }
  }
  if (ui) ui->objectRemoved(*object);
  if (TutorialAim* aim = situations.pointer) aim->forgetObject(object);
  // Erased before the release, so the list does not hold a pointer to a destroyed object.
  objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
  object->release();
}

// Each bit of passes selects a group, drawn from the lowest up: 1 background, 2 roads and water, 4
// ground, 8 ground interface, 16 shadows, 32 the main pass, 64 drops, fog and after-effects. Bit
// 64 and the clouds have an effect only together with bit 32.
void Level::draw(uint32_t passes) {
  if (passes & 1) {
    drawSprite(background);
    drawLevelSprites(*this, 1);
  }
  if (passes & 2) {
    if (roadSprite) {
      for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
        if (roads[cell] == 0) continue;
        const kavrion::Point corner = LevelGrid::cellOrigin(cell);
        roadSprite->positionX = corner.x;
        roadSprite->positionY = corner.y;
        // Zero means no road. Other values count frames from 128, so 130 shows frame 2, and values
        // below 128 fall back to frame 0.
        roadSprite->setFrame(static_cast<uint32_t>(std::max(0, roads[cell] - 128)));
        drawSprite(roadSprite);
      }
    }
    drawLevelSprites(*this, 2);
    if (caustics) caustics->draw();
    if (waterLayer) waterLayer->draw(caustics != nullptr);
  }
  // Pairs of a pass bit and the object layer it draws.
  const int32_t objectPasses[][2] = {{4, act::kLayerGround}, {8, kLayerGroundInterface},
                                     {16, act::kLayerShadow}};
  for (const auto& pass : objectPasses) {
    if ((passes & static_cast<uint32_t>(pass[0])) == 0) continue;
    for (GameLevelObject* object : objects) {
      if (drawsOnLand(*this, object)) object->drawIfVisible(pass[1]);
    }
    if (pass[0] == 4) drawLevelSprites(*this, 4);
    if (pass[0] == 16) {
      for (LevelWorker* worker : workers) worker->draw(true);
      for (LevelUnit* unit : units) drawSprite(unit->shadowSprite);
    }
  }
  if ((passes & 32) == 0) return;
  // One cursor per list merges five lists in a single walk over the cells, so that later cells
  // cover earlier ones. This needs the lists sorted by cell: an entry behind one with a higher
  // cell would wait for that cell and be drawn too late.
  size_t o = 0, s = 0, w = 0, u = 0, g = 0;
  auto objectCell = [this](size_t i) { return LevelGrid::cellIndex(objects[i]->cell); };
  for (int32_t cell = 0; cell < LevelGrid::kCellCount; ++cell) {
    // Remembers where this cell's objects begin, so that their interface layer can be drawn after
    // the sprites, workers, units and ghosts of the same cell.
    const size_t firstObject = o;
    // Unlike the ground passes, objects standing in the water are drawn here.
    for (; o < objects.size() && objectCell(o) <= cell; ++o) {
      objects[o]->drawIfVisible(act::kLayerMain);
    }
    for (; s < sprites.size() && sprites[s].position <= cell; ++s) {
      if (sprites[s].drawPass == 32) drawSprite(sprites[s].sprite);
    }
    for (; w < workers.size() && workers[w]->cell <= cell; ++w) workers[w]->draw(false);
    for (; u < units.size() && units[u]->cell <= cell; ++u) drawSprite(units[u]->sprite);
    for (; g < ghosts.size() && ghosts[g]->cell <= cell; ++g) drawSprite(ghosts[g]->sprite);
    for (size_t i = firstObject; i < o; ++i) objects[i]->drawIfVisible(act::kLayerInterface);
  }
  // Entries past the last cell, off the grid, are drawn last.
  for (; o < objects.size(); ++o) objects[o]->drawIfVisible(act::kLayerMain);
  for (; w < workers.size(); ++w) workers[w]->draw(false);
  if (passes & 64) {
    for (act::LevelDrop* drop : drops) drop->draw();
    if (fog) {
      fog->draw();
      // Bandits and the indus stand out above the fog.
      aboveFog = true;
      // aboveFog is raised for this loop alone; the loop after it draws the after-effects layer of
      // all objects with the flag down again.
      for (GameLevelObject* object : objects) {
        const bool above = dynamic_cast<LevelBandit*>(object) || dynamic_cast<LevelIndus*>(object);
        if (above && !object->decoration && !object->inFog) object->drawIfVisible(kLayerAfterEffects);
      }
      aboveFog = false;
    }
    for (GameLevelObject* object : objects) object->drawIfVisible(kLayerAfterEffects);
  }
  // Drawn last, so the clouds pass over everything else, the fog included.
  if (clouds) {
    if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) renderer->drawQuad(*clouds);
  }
}

}  // namespace orvu
