// orvu::LevelBuildingProblem: the tuning by kind, the rounds, the tint and the fix; its slot.
#include "orvu/objects/LevelBuildingProblem.h"

#include <cmath>

#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Color.h"
#include "orvu/data/GameData.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {
namespace {

using kavrion::video::Color;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

uint32_t blend(uint32_t from, uint32_t to, float t) { return Color::lerp(from, to, t).value; }

}  // namespace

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
    colour = tuning->color | 0xFF000000u;
    penalty = tuning->penalty;
    encouragement = tuning->encouragement;
    time = tuning->time;
    minRounds = int32_t(tuning->minRounds);
    maxRounds = int32_t(tuning->maxRounds);
  }
  roundsLeft = drawRounds();
}

int32_t LevelBuildingProblem::drawRounds() const {
  const int64_t span = int64_t(maxRounds) - minRounds + 1;
  const uint32_t drawn = span > 0 ? kavrion::random::nextInt(uint32_t(span)) : 0;
  return minRounds + int32_t(drawn) + 1;
}

void LevelBuildingProblem::update(float dt) {
  if (state != kProblemIdle) timer += dt;
  switch (state) {
    case kProblemIdle:
      tint = kWhite;
      break;
    case kProblemAppearing:
      if (timer < kAppearSeconds) {
        const float w = timer / kAppearSeconds * 0.75f + 0.25f;
        const float pulse = (0.5f - 0.5f * std::cos(10.0f * timer)) * w;
        tint = blend(kWhite, colour, pulse);
      } else {
        tint = colour;
        timer = 0.0f;
        state = kProblemActive;
        kavrion::sound::play("sound/problem.ogg", 1.0f, 0.0f, 0.0f);
      }
      break;
    case kProblemActive:
      tint = colour;
      if (timer >= time) {
        startFixing();
        nextFactor = penalty;
      }
      break;
    case kProblemFixing:
      if (timer < kFixSeconds) {
        tint = blend(fixStartTint, kWhite, timer * 0.5f);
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
  fixStartTint = tint;
  timer = 0.0f;
  state = kProblemFixing;
  nextFactor = encouragement;
}

bool LevelBuildingProblem::checkRound() {
  if (state == kProblemIdle && roundsLeft <= 0) {
    state = kProblemAppearing;
    timer = 0.0f;
  }
  return roundsLeft > 0;
}

void LevelBuildingProblem::takeRoundFactor() {
  roundsLeft -= 1;
  roundFactor = nextFactor;
  nextFactor = 1.0f;
}

BuildingProblemSlot::~BuildingProblemSlot() { delete problem; }

void BuildingProblemSlot::setProblem(LevelBuildingProblem* next) {
  if (next == problem) return;
  delete problem;
  problem = next;
}

LevelBuildingProblem* buildingProblemOf(GameLevelObject* object) {
  auto* slot = dynamic_cast<BuildingProblemSlot*>(object);
  return slot ? slot->problem : nullptr;
}

}  // namespace orvu
