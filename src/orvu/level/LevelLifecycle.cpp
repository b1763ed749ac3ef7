// The level's start of play and the release of what its file made.
#include <algorithm>

#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelInterface.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

// A new instance of the group, the previous one stopped and released.
void respawn(kavrion::sound::Instance2D*& instance, const kavrion::String& fileName,
             int32_t group) {
  if (instance) {
    instance->playing = 0;
    instance->release();
    instance = nullptr;
  }
  if (!fileName.isEmpty()) instance = kavrion::sound::spawnInstance(fileName.c_str(), group);
}

void stopAndRelease(kavrion::sound::Instance2D*& instance) {
  if (!instance) return;
  instance->playing = 0;
  instance->release();
  instance = nullptr;
}

}  // namespace

LevelState Level::levelState() const { return LevelState(state); }

void Level::startPlay() {
  respawn(music, musicFile, kavrion::sound::kGroupMusic);
  for (AmbientSound& sound : ambientSounds) {
    respawn(sound.instance, sound.fileName, kavrion::sound::kGroupEffects);
  }
  fillStartStock();
  remainingTime = settings.playtime;
  state = kLevelWaiting;
  exchangersStarted = false;
  statistics = LevelStatistics();
  // The fireworks of a level completed before stop with the new start.
  if (ui) ui->playStarting();
  askHelpCooldown = 5.0f;
  kavrion::game::strategy::DialogSystem* dialogs = levelContext().dialogs;
  if (!startupDialog.isEmpty() && dialogs) dialogs->start(startupDialog.c_str());
  for (LevelBooster& booster : boosters) booster.clear();
  update(0.0f, {0, 0});
  if (music) music->play(true, 0.0f);
  for (AmbientSound& sound : ambientSounds) {
    if (!sound.instance) continue;
    sound.instance->pan = std::clamp(sound.panning, -1.0f, 1.0f);
    sound.instance->volume = std::clamp(sound.volume, 0.0f, 1.0f);
    sound.instance->play(true, 0.0f);
  }
  fireworksActive = false;
  // Whatever an earlier level or the menu's scene posted is not this level's.
  levelEvents().clear();
  postLevelEvent(kEventLevelStart, "");
}

void Level::releaseFileParts() {
  delete roadSprite;
  roadSprite = nullptr;
  delete fog;
  fog = nullptr;
  delete clouds;
  clouds = nullptr;
  for (LevelSprite& entry : sprites) delete entry.sprite;
  sprites.clear();
  delete waterLayer;
  waterLayer = nullptr;
  delete caustics;
  caustics = nullptr;
  delete background;
  background = nullptr;
  for (AmbientSound& sound : ambientSounds) stopAndRelease(sound.instance);
  stopAndRelease(music);
}

}  // namespace orvu
