// orvu::LevelBuildingProblem: the tuning by kind, the rounds, the tint and the fix; its slot.
#include "orvu/objects/LevelBuildingProblem.h"

#include <algorithm>
#include <cmath>

#include "kavrion/core/Random.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelServices.h"
#include "orvu/objects/ObjectInterfaceParts.h"

namespace orvu {
namespace {

using kavrion::video::Color;

// Runs the trouble that befalls a producing building and the short animation that ends it.
// checkRound lets rounds run until the countdown is used up and then starts the problem; update
// carries it from appearing to active to fixing and back to idle. startFixing draws the next
// countdown and sets the factor that takeRoundFactor hands to one round. State and timer are
// shared by these methods, and the timer restarts at each change of state, so a new transition has
// to reset both.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr const char* kAtlas = "interface/ingame_new";
constexpr float kPi = 3.14159265f;
constexpr uint32_t kRayFrame = 157;
constexpr uint32_t kRayTint = 0xFFFFBF00u;  // orange
constexpr uint32_t kCloudFrame = 63;
constexpr uint32_t kDropFrame = 64;
constexpr uint32_t kPumpStandFrame = 53;
constexpr float kRayPhaseRate = 0.33f;   // per second
constexpr float kDropPhaseRate = 1.5f;   // per second
constexpr float kDropDrift = -15.0f;     // pixels over a fall
constexpr float kDropFall = 55.0f;

uint32_t blend(uint32_t from, uint32_t to, float t) { return Color::lerp(from, to, t).value; }

// Pivoted on its middle: the fixers place their centres.
void centre(kavrion::video::Sprite& sprite) {
  // The pivot comes from the frame showing now, so setFrame or playAnimation has to run first.
  // Without an image the pivot stays as it was.
  if (const kavrion::video::TextureAtlasImage* image = sprite.currentImage()) {
    sprite.pivotX = image->width / 2;
    sprite.pivotY = image->height / 2;
  }
}

kavrion::video::Sprite atlasSprite(uint32_t frame) {
  kavrion::video::Sprite sprite(kavrion::video::TextureAtlas::load(kAtlas));
  sprite.setFrame(frame);
  centre(sprite);
  return sprite;
}

kavrion::video::Sprite animatedSprite(const char* animation) {
  kavrion::video::Sprite sprite(kavrion::video::TextureAtlas::load(kAtlas));
  sprite.playAnimation(animation, 1.0f, true);
  centre(sprite);
  return sprite;
}

int32_t frameWidth(const kavrion::video::Sprite& sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  return image ? image->width : 0;
}

int32_t frameHeight(const kavrion::video::Sprite& sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  return image ? image->height : 0;
}

// Where a fixer's first sprite stands for the angle: it rises over the button in
// an arc, a quarter of its width to the side (side +1 right, -1 left).
kavrion::Point arcPosition(const kavrion::video::Sprite& first, int32_t x, int32_t y, float angle,
                           int32_t side) {
  const int32_t w = frameWidth(first), h = frameHeight(first);
  // With w 80, h 60 and side 1 the offset from the button runs from (0, -75) through (20, -55) to
  // (40, -75) as the angle goes from 0 to pi. Side -1 gives x offsets of -40, -20 and 0, so both
  // sides move to the right.
  return {x + side * (w / 4) - int32_t(float(w / 4) * std::cos(angle)),
          y + int32_t(float(h / 3) * std::sin(angle)) - 5 * h / 4};
}

void moveTo(kavrion::video::Sprite& sprite, const kavrion::Point& at) {
  sprite.positionX = at.x;
  sprite.positionY = at.y;
}

void drawSprite(const kavrion::video::Sprite& sprite) {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawSprite(sprite);
  }
}

LevelBuildingProblemVisualFixer* makeFixer(BuildingProblemKind kind) {
  switch (kind) {
    case kProblemFlood: return new LevelBuildingProblemVisualFixerWaterPump();
    case kProblemDrought: return new LevelBuildingProblemVisualFixerCloud();
    case kProblemFreezing: return new LevelBuildingProblemVisualFixerSunny();
    default: return nullptr;
  }
}

}  // namespace

LevelBuildingProblemVisualFixerSunny::LevelBuildingProblemVisualFixerSunny()
    : sun(animatedSprite("sun_shine")), rays{atlasSprite(kRayFrame), atlasSprite(kRayFrame)} {
  for (kavrion::video::Sprite& ray : rays) ray.colour = Color(kRayTint);
}

void LevelBuildingProblemVisualFixerSunny::update(float dt, float fraction) {
  const float angle = fraction * kPi;
  moveTo(sun, arcPosition(sun, x, y, angle, 1));
  // The doubled sine reaches 1 at a sixth of the fix and falls below 1 again after five sixths, so
  // the fades lie at the two ends.
  sun.setAlpha(std::sin(angle) * 2.0f);
  sun.update(dt);
  for (uint32_t i = 0; i < 2; ++i) {
    phases[i] += dt * kRayPhaseRate;
    while (phases[i] > 1.0f) phases[i] -= 1.0f;
    // The rays copy the sun's position, so the sun has to be moved first.
    moveTo(rays[i], {sun.positionX, sun.positionY});
    rays[i].scaleX = rays[i].scaleY = phases[i] * 2.0f;
    // The sine is 0 at both ends of a phase, which hides the jump from double size back to
    // nothing. The phases start half a cycle apart, so one ray is strongest while the other
    // vanishes.
    rays[i].setAlpha(std::sin(phases[i] * kPi) * 0.75f);
    rays[i].update(dt);
  }
}

void LevelBuildingProblemVisualFixerSunny::draw() {
  // Rays go first so that the sun covers their middle.
  for (const kavrion::video::Sprite& ray : rays) drawSprite(ray);
  drawSprite(sun);
}

LevelBuildingProblemVisualFixerCloud::LevelBuildingProblemVisualFixerCloud()
    : cloud(atlasSprite(kCloudFrame)) {
  for (Drop& drop : drops) {
    drop.sprite = atlasSprite(kDropFrame);
    drop.xFactor = kavrion::random::nextFloatInRange(-1.0f, 1.0f);
    // Random starting phases keep the drops from falling in one row.
    drop.phase = kavrion::random::nextFloat();
  }
}

void LevelBuildingProblemVisualFixerCloud::update(float dt, float fraction) {
  const float angle = fraction * kPi;
  const float shown = std::sin(angle) * 2.0f;
  moveTo(cloud, arcPosition(cloud, x, y, angle, 1));
  cloud.setAlpha(shown);
  cloud.update(dt);
  const int32_t w = frameWidth(cloud);
  for (Drop& drop : drops) {
    drop.phase += dt * kDropPhaseRate;
    // A drop that has landed starts again at the cloud with a new place across it; at 1.5 phases
    // per second a fall lasts two thirds of a second.
    if (drop.phase >= 1.0f) {
      drop.phase = 0.0f;
      drop.xFactor = kavrion::random::nextFloatInRange(-1.0f, 1.0f);
    }
    // For a cloud 90 wide, a drop with factor 1 at phase 0.5 stands 22 pixels right of the cloud's
    // centre and 27 below it.
    moveTo(drop.sprite,
           {cloud.positionX + int32_t(drop.phase * kDropDrift + float(w / 3) * drop.xFactor),
            cloud.positionY + int32_t(drop.phase * kDropFall)});
    // A drop keeps the cloud's opacity for two thirds of its fall and then fades: at phase 0.9 it
    // has 0.3 of it.
    drop.sprite.setAlpha(shown * std::clamp((1.0f - drop.phase) * 3.0f, 0.0f, 1.0f));
    drop.sprite.update(dt);
  }
}

void LevelBuildingProblemVisualFixerCloud::draw() {
  for (const Drop& drop : drops) drawSprite(drop.sprite);
  drawSprite(cloud);
}

void LevelBuildingProblemVisualFixerCloud::start() {
  kavrion::sound::play("sound/oroshenie.ogg", 1.0f, 0.0f, 0.0f);
}

LevelBuildingProblemVisualFixerWaterPump::LevelBuildingProblemVisualFixerWaterPump()
    : stand(atlasSprite(kPumpStandFrame)), pump(animatedSprite("problem_waterpump")) {}

void LevelBuildingProblemVisualFixerWaterPump::update(float dt, float fraction) {
  const float angle = fraction * kPi;
  // The place is worked out once, from the stand's size, so the animated pump stays on the stand
  // whatever size its own frames have.
  const kavrion::Point at = arcPosition(stand, x, y, angle, -1);
  for (kavrion::video::Sprite* sprite : {&stand, &pump}) {
    moveTo(*sprite, at);
    sprite->setAlpha(std::sin(angle) * 2.0f);
    sprite->update(dt);
  }
}

void LevelBuildingProblemVisualFixerWaterPump::draw() {
  drawSprite(stand);
  drawSprite(pump);
}

const ProblemTuning* LevelBuildingProblem::tuningOf(BuildingProblemKind kind) {
  const Tuning& tuning = GameData::tuning();
  switch (kind) {
    case kProblemFlood: return &tuning.flood;
    case kProblemDrought: return &tuning.drought;
    case kProblemFreezing: return &tuning.freezing;
    default: return nullptr;
  }
}

LevelBuildingProblem::LevelBuildingProblem(BuildingProblemKind problemKind) : kind(problemKind) {
  if (const ProblemTuning* tuning = tuningOf(kind)) {
    // Forcing the alpha to 255 keeps the blends with white opaque.
    colour = tuning->color | 0xFF000000u;
    penalty = tuning->penalty;
    encouragement = tuning->encouragement;
    time = tuning->time;
    minRounds = int32_t(tuning->minRounds);
    maxRounds = int32_t(tuning->maxRounds);
    fixer = makeFixer(kind);
    // The index stays within 0..2 because tuningOf returned a record, which it does for flood,
    // drought and freezing alone.
    const uint32_t icon = kIconFrames[kind - kProblemFlood];
    button = makeObjectActionButton(icon, icon, 0);
  }
  roundsLeft = drawRounds();
}

LevelBuildingProblem::~LevelBuildingProblem() {
  delete button;
  delete fixer;
}

int32_t LevelBuildingProblem::drawRounds() const {
  // A maximum below the minimum counts as the minimum: one value to draw.
  const int64_t span = std::max<int64_t>(1, int64_t(maxRounds) - minRounds + 1);
  // For a minimum of 2 and a maximum of 4 the span is 3, the draw 0..2 and the result 3..5. The
  // sums are made in 64 bits so that extreme tuning values cannot overflow before the clamp.
  const uint32_t drawn =
      kavrion::random::nextInt(uint32_t(std::min<int64_t>(span, int64_t(UINT32_MAX))));
  return int32_t(std::clamp<int64_t>(int64_t(minRounds) + drawn + 1, INT32_MIN, INT32_MAX));
}

void LevelBuildingProblem::placeAt(const kavrion::Point& point) {
  position = point;
  if (button) button->setPosition(point);
  if (fixer) {
    fixer->x = point.x;
    fixer->y = point.y;
  }
}

void LevelBuildingProblem::draw() {
  if (state == kProblemActive && button) button->draw();
  if (state == kProblemFixing && fixer) fixer->draw();
}

void LevelBuildingProblem::update(float dt, const LevelServices* level) {
  if (state != kProblemIdle) timer += dt;
  switch (state) {
    case kProblemIdle:
      tint = kWhite;
      break;
    case kProblemAppearing:
      if (timer < kAppearSeconds) {
        const float w = timer / kAppearSeconds * 0.75f + 0.25f;
        // The appearing time is half of pi, so the cosine ends at -1 and the weight at 1: the last
        // pulse arrives at the full colour without a jump. The peaks before it reach 0.4 and 0.7.
        const float pulse = (0.5f - 0.5f * std::cos(10.0f * timer)) * w;
        tint = blend(kWhite, colour, pulse);
      } else {
        tint = colour;
        // From here the timer measures the wait for the click.
        timer = 0.0f;
        state = kProblemActive;
        kavrion::sound::play("sound/problem.ogg", 1.0f, 0.0f, 0.0f);
      }
      break;
    case kProblemActive:
      tint = colour;
      if (button) {
        // Only a playing level lets the player click it.
        const kavrion::Point far = {INT32_MIN, INT32_MIN};
        const bool playing = level && level->levelState() == kLevelPlaying;
        if (button->update(dt, playing ? level->pointerPosition() : far)) {
          startFixing();
          kavrion::sound::play("sound/dialog_close.ogg", 1.0f, 0.0f, 0.0f);
          // Leaving here keeps the encouragement: with a waiting time of 0 the check below would
          // replace it by the penalty.
          break;
        }
      }
      if (timer >= time) {
        startFixing();
        // startFixing has just set the encouragement, so the penalty must be written after it.
        nextFactor = penalty;
      }
      break;
    case kProblemFixing:
      if (timer < kFixSeconds) {
        // Half the timer turns the two seconds into 0..1, for the tint as for the fixer.
        tint = blend(fixStartTint, kWhite, timer * 0.5f);
        if (fixer) fixer->update(dt, timer * 0.5f);
      } else {
        tint = kWhite;
        timer = 0.0f;
        state = kProblemIdle;
      }
      break;
    default:
      break;
  }
}

void LevelBuildingProblem::startFixing() {
  if (state != kProblemAppearing && state != kProblemActive) return;
  roundsLeft = drawRounds();
  // A click can come in the middle of a pulse, so the fade starts from the tint shown at that
  // moment.
  fixStartTint = tint;
  timer = 0.0f;
  state = kProblemFixing;
  nextFactor = encouragement;
  if (fixer) fixer->start();
}

bool LevelBuildingProblem::checkRound() {
  // While the problem appears or is active the countdown stays at or below 0, so rounds are held
  // back. startFixing draws a new one, which lets them run again even before the animation ends.
  if (state == kProblemIdle && roundsLeft <= 0) {
    state = kProblemAppearing;
    timer = 0.0f;
  }
  return roundsLeft > 0;
}

void LevelBuildingProblem::takeRoundFactor() {
  roundsLeft -= 1;
  roundFactor = nextFactor;
  // Back to neutral, so that a reward or penalty counts for one round.
  nextFactor = 1.0f;
}

BuildingProblemSlot::~BuildingProblemSlot() { delete problem; }

void BuildingProblemSlot::setProblem(LevelBuildingProblem* next) {
  // Setting the problem already held must not delete it.
  if (next == problem) return;
  delete problem;
  problem = next;
  // This runs for a null problem as well, so an override of placeProblem has to allow for that.
  placeProblem();
}

LevelBuildingProblem* buildingProblemOf(GameLevelObject* object) {
  // The slot is a separate base beside GameLevelObject, so this casts across the hierarchy at run
  // time; a null object or one without a slot gives null.
  auto* slot = dynamic_cast<BuildingProblemSlot*>(object);
  return slot ? slot->problem : nullptr;
}

}  // namespace orvu
