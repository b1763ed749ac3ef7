// Ghosts, their spawn places, the statue that shoots them and the scripted
// soldiers on small levels loaded from text, over tagged fixture atlases, the
// demo tuning (normal ghosts: 20 lives, power 2; kick 2; the statue's "normal"
// record power 5, area 2, reload 3 s) and a recording sound driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/game/strategy/Action.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/GhostSpawnPlace.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelEvent.h"
#include "orvu/objects/LevelGhost.h"
#include "orvu/objects/LevelOrvu.h"
#include "orvu/objects/LevelSoldier.h"
#include "support/HauntedLevelFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;

// Gives an empty string when no animation plays, so the callers can compare names or search for a
// prefix without a null check of their own.
const char* playing(const LevelGhost& ghost) {
  return ghost.sprite->animation ? ghost.sprite->animation->name.c_str() : "";
}

class Ghosts : public test::HauntedLevelFixture {
 protected:
  // The search names only the class, so this returns a construction of whatever type stands at
  // that place in the level's order. The levels that use it hold nothing but huts. With skip 0 it
  // is the first one written in the text, with 1 the second.
  LevelConstruction* hut(int skip = 0) { return find<LevelConstruction>(level, skip); }
};

// Spawning: each row's place and level, the place ticked for the frames given
// (ghosts not updated, so none leaves), then the ghosts on the level.
TEST_F(Ghosts, SpawnPlaceConditions) {
  const std::string kHut = "<construction type='hut' grade='1' x='6' y='10'/>";
  // The frames times dt give the time each row runs. With period 1, eight frames of 0.25 s spawn
  // on the first frame and again a second later, and the third would need a ninth frame. The delay
  // rows run 0.75 s and 2 s against a delay of 1 s. A maximum blocks as soon as it is reached, so
  // one hut stops a maximum of one. An empty task counts as met, which opens a minimum and closes
  // a maximum.
  const struct Case {
    const char* label;
    std::string attributes;
    std::string body;
    int frames;
    float dt;
    size_t ghosts;
    int taskTarget = 0;  // task 1's target (progress 0); 0 leaves the tasks empty
    bool stopped = false;
    LevelState state = kLevelPlaying;
  } cases[] = {
      {"period 0, limit 3: three", "spawn_ghost_limit='3'", "", 6, 0.01f, 3},
      {"period 0, no limit: one a frame", "", "", 5, 0.01f, 5},
      {"period 1: at once, then a second later", "spawn_period='1'", "", 8, 0.25f, 2},
      {"a second's delay, not yet", "spawn_start_delay='1'", "", 3, 0.25f, 0},
      {"a second's delay, passed", "spawn_start_delay='1' spawn_period='10'", "", 8, 0.25f, 1},
      {"minimum one hut, none", "minimum_buildings_type='hut' minimum_buildings_count='1'", "", 3,
       0.01f, 0},
      {"minimum one hut, one", "minimum_buildings_type='hut' minimum_buildings_count='1'", kHut, 3,
       0.01f, 3},
      {"minimum one hut of grade 2, one of grade 1",
       "minimum_buildings_type='hut' minimum_buildings_grade='2' minimum_buildings_count='1'", kHut,
       3, 0.01f, 0},
      {"maximum one hut, one", "maximum_buildings_type='hut' maximum_buildings_count='1'", kHut, 3,
       0.01f, 0},
      {"maximum two huts, one", "maximum_buildings_type='hut' maximum_buildings_count='2'", kHut, 3,
       0.01f, 3},
      {"minimum task 1 not met", "minimum_level_task='1'", "", 3, 0.01f, 0, 5},
      {"minimum task 1 met (empty)", "minimum_level_task='1'", "", 3, 0.01f, 3},
      {"maximum task 1 met (empty)", "maximumlevel_task='1'", "", 3, 0.01f, 0},
      {"maximum task 1 not met", "maximumlevel_task='1'", "", 3, 0.01f, 3, 5},
      {"two on the level at most", "ghosts_on_level_limit='2'", "", 5, 0.01f, 2},
      {"stopped", "", "", 3, 0.01f, 0, 0, true},
      {"the level waits for its first order", "", "", 3, 0.01f, 0, 0, false, kLevelWaiting},
  };
  for (const Case& c : cases) {
    // Each row needs an empty level, because the ghosts and buildings of the row before would
    // count against its limits.
    startOver();
    Level& fresh = level;
    ASSERT_TRUE(loadLevel(fresh, c.body + "<ghostspawnplace x='12' y='12' " + c.attributes + "/>"))
        << c.label;
    // State, task and stopped flag are set after loading and before the first tick, so the place
    // sees the row's conditions from its very first frame.
    fresh.state = c.state;
    // Index 0 holds what the attributes call task 1. A target of 5 with a progress of 0 leaves it
    // unmet.
    if (c.taskTarget) fresh.tasks[0] = LevelTask{0x10001, c.taskTarget, 0, false};
    auto* place = find<GhostSpawnPlace>(fresh);
    ASSERT_NE(place, nullptr) << c.label;
    place->stopped = c.stopped;
    for (int i = 0; i < c.frames; ++i) fresh.updateObjects(c.dt);
    // The level's list and the place's own counter must agree. They can be compared directly
    // because no ghost leaves during these frames.
    EXPECT_EQ(fresh.ghosts.size(), c.ghosts) << c.label;
    EXPECT_EQ(place->spawned, c.ghosts) << c.label;
    for (LevelGhost* ghost : fresh.ghosts) {
      EXPECT_EQ(ghost->spawnPlace, place) << c.label;
      EXPECT_EQ(ghost->cell, LevelGrid::cellIndex(12, 12)) << c.label;
    }
  }
}

// One update takes a new ghost out of choosing. It either finds a building that passes the filter
// and flies to it, or finds none and leaves. A filter that names no known building must end in
// leaving too, not in a fallback to the hut.
TEST_F(Ghosts, TargetsByFilter) {
  const std::string kBody = "<construction type='hut' grade='1' x='6' y='10'/>";
  const struct {
    const char* label;
    int32_t filter;
    int32_t state;
  } cases[] = {
      {"any: the hut", kGhostTargetAny, kGhostFlying},
      {"groves only, none on the level: it leaves", kGhostTargetGroves, kGhostLeaving},
      {"huts", int32_t(GhostSpawnPlace::buildingIndex("hut")), kGhostFlying},
      {"bakeries", int32_t(GhostSpawnPlace::buildingIndex("bakery")), kGhostLeaving},
      {"no such row", kGhostTargetType + 999, kGhostLeaving},
      {"not a code", 0x12345, kGhostLeaving},
  };
  load(kBody);
  for (const auto& c : cases) {
    // The ghosts of earlier rows stay on the level, but only the new one is updated, so they do
    // not disturb the row.
    LevelGhost* ghost = ghostAt(12, 12, c.filter);
    ghost->update(0.01f);
    EXPECT_EQ(ghost->state, c.state) << c.label;
    // A leaving ghost must hold no target, so the expected pointer is null for those rows.
    EXPECT_EQ(ghost->target, c.state == kGhostFlying ? hut() : nullptr) << c.label;
    if (c.state == kGhostFlying) {
      EXPECT_EQ(ghost->action, int32_t(act::kActionDestroy));
    }
  }
}

TEST_F(Ghosts, OfTwoAtTheSamePathLengthTheFirstInTheLevelsOrder) {
  // The ghost's cell lies as far from a destroy point of either hut.
  load(
      "<construction type='hut' grade='1' x='4' y='10'/>"
      "<construction type='hut' grade='1' x='7' y='10'/>");
  // The probe measures both paths itself and then makes the choice, so the lengths compared are
  // the ones from the cell it chooses from.
  LevelGhost* probe = ghostAt(6, 12);
  float lengths[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(
        probe->pathToActionPoint(hut(i)->getActionPoints(act::kActionDestroy), 0, nullptr, false));
    // Both searches write into the same path member, so the length has to be read before the next
    // one replaces it.
    lengths[i] = probe->path.length();
  }
  // An exact comparison is meant here. If the two lengths differed even slightly, the nearer hut
  // would win and the test would say nothing about ties.
  ASSERT_EQ(lengths[0], lengths[1]);
  probe->update(0.01f);
  EXPECT_EQ(probe->target, hut(0));
  // Confirms that the first hut found is the one written first in the text, at column 4.
  EXPECT_EQ(hut(0)->cell, (Point{4, 10}));
}

TEST_F(Ghosts, FlightAttackAndTheTargetsRepair) {
  load("<construction type='hut' grade='1' x='6' y='10'/>");
  LevelConstruction* target = hut();
  const float life = target->life;
  LevelGhost* ghost = ghostAt(12, 12);
  int frames = 0;
  // The limit of 2000 frames of 0.05 s, or 100 s of flight, keeps a ghost that never arrives from
  // hanging the test. The assertion after the loop then reports it.
  for (; frames < 2000 && ghost->state != kGhostAttacking; ++frames) step(0.05f);
  ASSERT_EQ(ghost->state, kGhostAttacking);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // word after the underscore depends on the facing and is left open. The prefix is spelled as the
  // animations spell it.
  EXPECT_EQ(std::string(playing(*ghost)).rfind("atack_", 0), 0u) << playing(*ghost);
  EXPECT_FLOAT_EQ(ghost->fade, 1.0f);
  // Each pass of the attack's tag is one strike of the ghost's power.
  sound->forget();
  for (int i = 0; i < 4; ++i) step(0.05f);  // 0.2 s: the tag once
  EXPECT_FLOAT_EQ(target->life, life - float(ghost->record.power));
  // A strike plays one of two sounds, so the counts are added and the sum must be one.
  EXPECT_EQ(sound->count("sound/ghost_kick.ogg") + sound->count("sound/ghost_kick2.ogg"), 1);
  // Workers repairing it protect it: the ghost chooses again and, finding
  // nothing else, leaves.
  target->running = true;
  // The change takes two updates. The first sees the running action and gives the target up, and
  // the second searches again and finds no other building.
  ghost->update(0.01f);
  EXPECT_EQ(ghost->state, kGhostChoosing);
  ghost->update(0.01f);
  EXPECT_EQ(ghost->state, kGhostLeaving);
  target->running = false;
}

TEST_F(Ghosts, DamageSlowingRecoveryDeathAndTheFade) {
  load("");
  LevelGhost* ghost = ghostAt(12, 12);
  ghost->state = kGhostFlying;
  ghost->lives = 3;
  // Two off three lives leave one, and the hit slows the ghost to 0.7 of its speed.
  ghost->takeDamage(2, false);
  EXPECT_EQ(ghost->lives, 1u);
  EXPECT_FLOAT_EQ(ghost->speedFactor, 0.7f);
  // A hit of no damage leaves the factor at 0.7. The slowing is not multiplied again, which would
  // give 0.49.
  ghost->takeDamage(0, true);
  EXPECT_FLOAT_EQ(ghost->speedFactor, 0.7f);
  // Speed comes back at 0.3 a second, so half a second adds 0.15 to 0.7. The full second after it
  // would reach 1.15 and has to stop at 1.
  ghost->update(0.5f);
  EXPECT_NEAR(ghost->speedFactor, 0.85f, 1e-5f);
  ghost->update(1.0f);
  EXPECT_FLOAT_EQ(ghost->speedFactor, 1.0f);
  // The last life: dying at full speed with the death sound; the fade follows
  // the death animation, then it leaves and the level takes it away.
  sound->forget();
  // The damage is larger than the one life left. Lives are unsigned, so the subtraction has to
  // stop at zero instead of wrapping round to a huge number.
  ghost->takeDamage(5, false);
  EXPECT_EQ(ghost->lives, 0u);
  EXPECT_EQ(ghost->state, kGhostDying);
  EXPECT_FLOAT_EQ(ghost->speedFactor, 1.0f);
  EXPECT_EQ(sound->count("sound/ghost_damage.ogg"), 1);
  EXPECT_EQ(std::string(playing(*ghost)).rfind("death_", 0), 0u);
  // The animation is advanced by 0.1 s and the ghost then updated with no time at all. The fade
  // still falls to one half, so while dying it follows the animation's position and not the
  // update's own dt.
  ghost->updateAnimation(0.1f);
  ghost->update(0.0f);
  EXPECT_NEAR(ghost->fade, 0.5f, 1e-5f);
  for (int i = 0; i < 10 && !level.ghosts.empty(); ++i) step(0.1f);
  EXPECT_TRUE(level.ghosts.empty());
  // The level counts the ghost as destroyed once it has been killed and removed.
  EXPECT_EQ(level.ghostsDestroyed, 1);
}

TEST_F(Ghosts, FadesByState) {
  // Flying fades in at 0.5 a second, so 0.125 becomes 0.375 after half a second. Leaving fades out
  // at 2 a second, so 1 becomes 0.5 after a quarter. The other two rows would overshoot and must
  // stop at 1 and at 0.
  const struct {
    int32_t state;
    float from, dt, to;
  } cases[] = {
      {kGhostFlying, 0.125f, 0.5f, 0.375f},
      {kGhostAttacking, 0.9f, 1.0f, 1.0f},
      {kGhostLeaving, 1.0f, 0.25f, 0.5f},
      {kGhostLeaving, 0.2f, 1.0f, 0.0f},
  };
  load("<construction type='hut' grade='1' x='6' y='10'/>");
  for (const auto& c : cases) {
    LevelGhost* ghost = ghostAt(12, 12);
    // The state is set by hand below, so the target that normally comes with flying or attacking
    // has to be given here as well.
    ghost->setTarget(hut());
    ghost->state = c.state;
    ghost->fade = c.from;
    ghost->update(c.dt);
    EXPECT_NEAR(ghost->fade, c.to, 1e-5f) << c.state;
    // No time passes here. The call is needed because the sprite takes its alpha from the fade
    // when the animation is updated.
    ghost->updateAnimation(0.0f);
    // Even a fully faded in ghost stays slightly transparent: 1 x 0.88 x 255 is 224.4, cut to 224.
    // At a fade of one half the alpha is 112.
    EXPECT_EQ(ghost->sprite->alpha, uint8_t(ghost->fade * 0.88f * 255.0f)) << c.state;
  }
}

TEST_F(Ghosts, AClickWithTheStrongKickArtefactAndTheManaDrop) {
  // A plain click takes the kick of 2, so 5 lives become 3. With the artefact worn it takes 3, so
  // 5 become 2 and 3 become 0. Only the row that kills leaves a drop.
  const struct {
    bool strong;
    uint32_t lives, after;
    size_t drops;
  } cases[] = {{false, 5, 3, 0}, {true, 5, 2, 0}, {true, 3, 0, 1}};
  load("");
  for (const auto& c : cases) {
    // Equipment belongs to the user's profile and outlasts a row, so every slot is emptied first.
    // A slot holding -1 is empty.
    for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
    if (c.strong) wear(11);
    LevelGhost* ghost = ghostAt(12, 12);
    ghost->state = kGhostFlying;
    ghost->lives = c.lives;
    // Only the difference is compared, because drops of earlier rows may still lie on the level.
    const size_t dropsBefore = level.drops.size();
    ASSERT_TRUE(level.hitGhost(ghost->centre()));
    EXPECT_EQ(ghost->lives, c.after);
    EXPECT_EQ(level.drops.size() - dropsBefore, c.drops);
    // The ghost must go before the next row, which puts another on the same cell and clicks the
    // same spot. Removing the last entry relies on the newest ghost standing at the end of the
    // list.
    level.ghosts.pop_back();
    delete ghost;
  }
}

TEST_F(Ghosts, DirectionalAnimations) {
  // A new ghost faces down; its death takes the facing's word, a diagonal or no
  // step keeps what plays.
  const struct {
    int32_t x, y;
    const char* name;
  } cases[] = {
      {0, -1, "death_up"}, {1, 0, "death_right"}, {-1, 0, "death_left"}, {0, 1, "death_down"},
      {1, 1, "fly_down"},  {-1, -1, "fly_down"},  {0, 0, "fly_down"},
  };
  load("");
  for (const auto& c : cases) {
    LevelGhost* ghost = ghostAt(12, 12);
    EXPECT_STREQ(playing(*ghost), "fly_down");
    ghost->facingX = c.x, ghost->facingY = c.y;
    // Taking exactly the lives it has makes the ghost die, and dying is what picks an animation
    // for the facing set above.
    ghost->takeDamage(ghost->lives, false);
    EXPECT_STREQ(playing(*ghost), c.name) << c.x << "," << c.y;
  }
}

TEST_F(Ghosts, ASpawnPlaceSavesWhatItRead) {
  // The rows go from almost no attributes, where the defaults must survive the round trip, to one
  // that sets nearly all of them, and then a filter by another target with another kind of ghost.
  const char* const cases[] = {
      "<ghostspawnplace ghost_type='normal' x='4' y='9'/>",
      "<ghostspawnplace minimum_buildings_type='hut' minimum_buildings_grade='2' "
      "minimum_buildings_count='3' minimum_level_task='2' spawn_start_delay='1.5' "
      "spawn_period='4' ghosts_on_level_limit='5' maximum_buildings_type='grove' "
      "maximum_buildings_count='2' maximumlevel_task='3' spawn_ghost_limit='7' target_type='hut' "
      "ghost_use_units_navigation_map='true' sign_position='3 -4' ghost_type='purple' x='4' "
      "y='9'/>",
      "<ghostspawnplace target_type='grove' ghost_type='red' x='4' y='9'/>",
  };
  for (const char* text : cases) {
    pugi::xml_document in;
    ASSERT_TRUE(in.load_string(text));
    GhostSpawnPlace* place = GhostSpawnPlace::createFromXml(in.first_child());
    // The first place is also loaded from the node, which gives it the position that is saved as x
    // and y. The second is only created, so the fields compared below are those that creation
    // itself reads.
    place->loadXML(in.first_child());
    pugi::xml_document out;
    // The node starts under a different name on purpose. The name check below passes only if
    // saving renames it.
    pugi::xml_node node = out.append_child("x");
    ASSERT_TRUE(place->saveXML(node));
    GhostSpawnPlace* again = GhostSpawnPlace::createFromXml(node);
    EXPECT_EQ(again->minimumBuildings, place->minimumBuildings) << text;
    EXPECT_EQ(again->minimumBuildingsCount, place->minimumBuildingsCount) << text;
    EXPECT_EQ(again->minimumLevelTask, place->minimumLevelTask) << text;
    EXPECT_EQ(again->startDelay, place->startDelay) << text;
    EXPECT_EQ(again->period, place->period) << text;
    EXPECT_EQ(again->ghostsOnLevelLimit, place->ghostsOnLevelLimit) << text;
    EXPECT_EQ(again->maximumBuildings, place->maximumBuildings) << text;
    EXPECT_EQ(again->maximumBuildingsCount, place->maximumBuildingsCount) << text;
    EXPECT_EQ(again->maximumLevelTask, place->maximumLevelTask) << text;
    EXPECT_EQ(again->spawnGhostLimit, place->spawnGhostLimit) << text;
    EXPECT_EQ(again->targetFilter, place->targetFilter) << text;
    EXPECT_EQ(again->useUnitsNavigation, place->useUnitsNavigation) << text;
    EXPECT_EQ(again->signPosition, place->signPosition) << text;
    EXPECT_EQ(again->ghostKind, place->ghostKind) << text;
    EXPECT_STREQ(node.name(), "ghostspawnplace");
    EXPECT_STREQ(node.attribute("x").value(), "4") << text;
    // Neither place was ever put on a level, so the test has to release both itself.
    place->release();
    again->release();
  }
}

// The statue: the "normal" record (power 5, area 2, reload 3) at grade 1.
class Statue : public test::HauntedLevelFixture {
 protected:
  // The base set-up has to run before anything is loaded. If no statue is found, the fatal
  // assertion here keeps the test's body from running with a null pointer.
  void SetUp() override {
    HauntedLevelFixture::SetUp();
    load("<construction type='orvu' grade='1' x='10' y='10'/>");
    statue = find<LevelOrvu>(level);
    ASSERT_NE(statue, nullptr);
  }
  // Sets the state directly, so a ghost can be shot at without first choosing a building. That is
  // enough because these tests tick the statue and never update the ghosts.
  LevelGhost* flying(int32_t column, int32_t row, uint32_t lives, int32_t state = kGhostFlying) {
    LevelGhost* ghost = ghostAt(column, row);
    ghost->state = state;
    ghost->lives = lives;
    return ghost;
  }
  LevelOrvu* statue = nullptr;
};

// Grade 1 uses the first record, grade 2 the second and so on. Grades outside the table are held
// at its ends, so 0 reads the first record and 9 the fourth.
TEST_F(Statue, TheGradeChoosesItsRecord) {
  const Tuning& t = GameData::tuning();
  const struct {
    uint32_t grade;
    int record;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 3}};
  for (const auto& c : cases) {
    statue->setGrade(c.grade);
    EXPECT_EQ(statue->power, int32_t(t.ghostsProtection[c.record].power)) << c.grade;
    EXPECT_EQ(statue->area, int32_t(t.ghostsProtection[c.record].area)) << c.grade;
    EXPECT_FLOAT_EQ(statue->reloadTime, t.ghostsProtection[c.record].reloadTime) << c.grade;
    // A change of grade starts a full reload, so the statue cannot shoot at once with its new
    // record.
    EXPECT_FLOAT_EQ(statue->reloadCountdown, statue->reloadTime) << c.grade;
  }
}

// The square is not centred on the statue's cell. With area 3 it runs from four cells before to
// three cells after, so from 6 to 13 on both axes for a statue at 10, and 5 and 14 lie outside.
TEST_F(Statue, TheGuardedSquare) {
  statue->area = 3;
  const struct {
    Point cell;
    bool in;
  } cases[] = {{{6, 6}, true},   {{13, 13}, true},  {{14, 10}, false},
               {{5, 10}, false}, {{10, 14}, false}, {{10, 10}, true}};
  for (const auto& c : cases)
    EXPECT_EQ(statue->guardsCell(c.cell), c.in) << c.cell.x << "," << c.cell.y;
}

// The power is 5, so a ghost with five lives or fewer dies from one shot and goes before any
// stronger one, however near. Among such ghosts most lives win, then an attacker, then the order
// on the level. Distance decides when none can be killed at once.
TEST_F(Statue, TheSearchPrefersAOneShotKill) {
  const struct {
    const char* label;
    std::vector<std::array<int32_t, 4>> ghosts;  // column, row, lives, state
    int chosen;                                  // -1 none
  } cases[] = {
      {"the nearest", {{12, 10, 20, kGhostFlying}, {11, 10, 20, kGhostFlying}}, 1},
      {"nearer and strong, farther and weak",
       {{11, 10, 20, kGhostFlying}, {12, 11, 5, kGhostFlying}},
       1},
      {"of the weak, the most lives", {{11, 10, 3, kGhostFlying}, {12, 11, 4, kGhostFlying}}, 1},
      {"equal lives: an attacker over a flyer",
       {{11, 10, 4, kGhostFlying}, {12, 11, 4, kGhostAttacking}},
       1},
      {"equal lives, both flying: the first",
       {{11, 10, 4, kGhostFlying}, {12, 11, 4, kGhostFlying}},
       0},
      {"out of the square", {{13, 10, 1, kGhostFlying}}, -1},
      {"choosing, dying or leaving",
       {{11, 10, 1, kGhostChoosing}, {11, 11, 1, kGhostLeaving}, {11, 9, 0, kGhostDying}},
       -1},
  };
  for (const auto& c : cases) {
    std::vector<LevelGhost*> made;
    // The pointers are kept in the row's order, so the chosen column is an index into this list.
    for (const auto& g : c.ghosts) made.push_back(flying(g[0], g[1], uint32_t(g[2]), g[3]));
    statue->searchTarget();
    EXPECT_EQ(statue->target, c.chosen < 0 ? nullptr : made[size_t(c.chosen)]) << c.label;
    // The row's ghosts are taken off the level as well as deleted. Otherwise the next search would
    // run over freed ghosts.
    for (LevelGhost* ghost : made) {
      level.ghosts.erase(std::find(level.ghosts.begin(), level.ghosts.end(), ghost));
      delete ghost;
    }
    // The target may be one of the ghosts just deleted, so the pointer is cleared before the
    // statue is used again.
    statue->target = nullptr;
  }
}

TEST_F(Statue, TheStrikeLandsAtAThirdOfTheFlashWithExactlyItsPower) {
  LevelGhost* ghost = flying(11, 10, 20);
  ghost->speedFactor = 1.0f;
  // A countdown of zero makes the statue ready, so the next tick searches instead of waiting out
  // the reload started by its grade.
  statue->reloadCountdown = 0.0f;
  // One tick finds the target and starts both the flash and the reload. The reload is therefore
  // counted from the search and not from the strike.
  statue->tick(0.01f);
  ASSERT_EQ(statue->target, ghost);
  EXPECT_FLOAT_EQ(statue->flashTimer, LevelOrvu::kFlashSeconds);
  EXPECT_FLOAT_EQ(statue->reloadCountdown, statue->reloadTime);
  // The search tick above is already counted, which is why one is taken off again when the delay
  // is worked out.
  int frames = 1;
  while (ghost->lives == 20 && frames < 100) {
    statue->tick(0.01f);
    ++frames;
  }
  EXPECT_EQ(ghost->lives, 15u);
  // A kick slows the ghost to 0.7, but the statue's strike must leave its speed alone.
  EXPECT_FLOAT_EQ(ghost->speedFactor, 1.0f);
  EXPECT_EQ(statue->target, nullptr);
  EXPECT_EQ(sound->count("sound/orvu_flash.ogg"), 1);
  // 0.33 of 1.5 s after the search frame.
  EXPECT_NEAR(float(frames - 1) * 0.01f, 0.495f, 0.011f);
  // Reloading: nothing until the countdown has run out.
  for (int i = 0; i < 250; ++i) statue->tick(0.01f);
  EXPECT_EQ(ghost->lives, 15u);
  for (int i = 0; i < 150; ++i) statue->tick(0.01f);
  EXPECT_EQ(ghost->lives, 10u);
  // Lives equal to the power: that shot kills.
  ghost->lives = 5;
  // Clearing both timers lets the next tick search at once. The 0.6 s that follow are enough for
  // the strike at 0.495 s.
  statue->reloadCountdown = statue->flashTimer = 0.0f;
  for (int i = 0; i < 60; ++i) statue->tick(0.01f);
  EXPECT_EQ(ghost->lives, 0u);
  EXPECT_EQ(ghost->state, kGhostDying);
}

TEST_F(Statue, ATargetDeadBeforeTheStrikeIsDropped) {
  LevelGhost* ghost = flying(11, 10, 20);
  statue->reloadCountdown = 0.0f;
  statue->tick(0.01f);
  ASSERT_EQ(statue->target, ghost);
  // Only the lives are changed and the state stays flying, so the statue has to look at the lives
  // to see that its target is dead.
  ghost->lives = 0;
  statue->tick(0.01f);
  EXPECT_EQ(statue->target, nullptr);
}

TEST_F(Statue, ActionsSuspendItAndTheArtefactShieldsIt) {
  LevelGhost* ghost = flying(11, 10, 20);
  statue->reloadCountdown = 0.0f;
  statue->tick(0.01f);
  ASSERT_EQ(statue->target, ghost);
  // Starting an action drops the target at once, so the strike already under way never lands.
  statue->startAction(act::kActionRepair);
  EXPECT_EQ(statue->target, nullptr);
  EXPECT_FLOAT_EQ(statue->reloadCountdown, 0.0f);
  statue->running = true;
  // A full second is twice the time a strike needs, so untouched lives show that the running
  // action holds the statue back.
  for (int i = 0; i < 100; ++i) statue->tick(0.01f);
  EXPECT_EQ(ghost->lives, 20u);
  statue->stopAction();
  statue->running = false;
  // Stopping the action leaves both timers below zero. They count as run out, and the next tick
  // finds the ghost again without a new reload.
  EXPECT_FLOAT_EQ(statue->reloadCountdown, -1.0f);
  EXPECT_FLOAT_EQ(statue->flashTimer, -1.0f);
  statue->tick(0.01f);
  EXPECT_EQ(statue->target, ghost);
  // Artefact 15 worn: ghost strikes leave its life alone.
  const float life = statue->life;
  wear(LevelOrvu::kImmunityArtefact);
  // The result tells whether the damage was taken, and with the artefact worn it is false.
  EXPECT_FALSE(statue->damage(50.0f));
  EXPECT_FLOAT_EQ(statue->life, life);
  for (int32_t& slot : profileStore().currentUser().equipped) slot = -1;
  statue->damage(10.0f);
  EXPECT_FLOAT_EQ(statue->life, life - 10.0f);
}

TEST_F(Statue, TheAreaShowsAfterTheHoverTimeOutAndFadesWhenLeft) {
  const float timeOut = GameData::tuning().orvuAreaTimeOut;
  level.hoveredObject = statue;
  // An update of no length lets the statue notice the hover before any time is counted.
  statue->update(0.0f);
  float waited = 0.0f;
  // The extra second bounds the loop if the area never shows, and the check after it then fails.
  while (!statue->areaFrame.shown && waited < timeOut + 1.0f) {
    statue->update(0.1f);
    waited += 0.1f;
  }
  EXPECT_TRUE(statue->areaFrame.shown);
  // Time advances in steps of 0.1 s, so the area may show up to a step away from the exact moment.
  EXPECT_NEAR(waited, timeOut, 0.15f);
  for (int i = 0; i < 40; ++i) statue->update(0.1f);
  EXPECT_FLOAT_EQ(statue->areaFrame.frameAlpha, 1.0f);
  level.hoveredObject = nullptr;
  statue->update(0.1f);
  // The shown flag falls at once, but the frame's alpha only starts to sink, so the area fades out
  // instead of vanishing. The hover timer returns to its full value, and the next hover has to
  // wait again.
  EXPECT_FALSE(statue->areaFrame.shown);
  EXPECT_LT(statue->areaFrame.frameAlpha, 1.0f);
  EXPECT_FLOAT_EQ(statue->areaHoverTimer, timeOut);
}

// Soldiers of the level file, run by the script's commands.
class Soldiers : public test::HauntedLevelFixture {
 protected:
  // The cast gives null for a unit that is not a soldier.
  LevelSoldier* soldier(size_t i = 0) { return dynamic_cast<LevelSoldier*>(level.units[i]); }
  // Copies the matching events out of the shared list, which the tests clear after loading so that
  // only those caused by the order are counted.
  std::vector<LevelEvent> events(int32_t code) const {
    std::vector<LevelEvent> out;
    for (const LevelEvent& e : levelEvents()) {
      if (e.code == code) out.push_back(e);
    }
    return out;
  }
};

TEST_F(Soldiers, RunsAfterTheirDelayAndReportTheArrival) {
  load("<soldiers><soldier position='" + cell(8, 10) + "' direction='right'/></soldiers>");
  ASSERT_EQ(level.units.size(), 1u);
  LevelSoldier* s = soldier();
  EXPECT_EQ(s->facingX, 1);
  levelEvents().clear();
  s->runTo(LevelGrid::cellIndex(12, 12), 2.0f);
  // 19 steps of 0.1 s end just short of the two seconds' delay, so the soldier must still stand on
  // his first cell.
  for (int i = 0; i < 19; ++i) step(0.1f);
  EXPECT_EQ(s->cell, LevelGrid::cellIndex(8, 10));
  int frames = 0;
  // Stops at the first arrival event, or after 40 s if none comes. The count checked below must
  // then be exactly one.
  for (; frames < 400 && events(kEventSoldierFinishMoving).empty(); ++frames) step(0.1f);
  const std::vector<LevelEvent> arrived = events(kEventSoldierFinishMoving);
  ASSERT_EQ(arrived.size(), 1u);
  // The event carries the cell reached as column and row, parted by a space.
  EXPECT_STREQ(arrived[0].text.c_str(), "12 12");
  EXPECT_EQ(s->soldierState, kSoldierIdle);
  EXPECT_EQ(s->cell, LevelGrid::cellIndex(12, 12));
}

TEST_F(Soldiers, OrdersThatEndAtOnce) {
  // Both orders leave the soldier nowhere to go: one names the cell he stands on, and -1 is no
  // cell at all. He must be idle again, and since he never moved, no arrival may be reported.
  const struct {
    const char* label;
    std::string body;
    int32_t destination;
  } cases[] = {
      {"its own cell", "", LevelGrid::cellIndex(8, 10)},
      {"behind water", "", -1},
  };
  for (const auto& c : cases) {
    startOver();
    load(c.body + "<soldiers><soldier position='" + cell(8, 10) + "'/></soldiers>");
    levelEvents().clear();
    soldier()->walkWithBomb(c.destination, 0.0f);
    for (int i = 0; i < 5; ++i) step(0.1f);
    EXPECT_EQ(soldier()->soldierState, kSoldierIdle) << c.label;
    EXPECT_TRUE(events(kEventSoldierFinishMoving).empty()) << c.label;
  }
}

TEST_F(Soldiers, ACustomAnimationEndsOnceWithItsEvent) {
  for (const char* name : {"salute", "victory"}) {
    startOver();
    load("<soldiers><soldier position='" + cell(8, 10) + "'/></soldiers>");
    levelEvents().clear();
    soldier()->playCustomAnimation(name);
    EXPECT_EQ(soldier()->soldierState, kSoldierCustomAnimation) << name;
    // The 1.5 s run on past the animation's end, so an event sent again on a later frame would
    // show as a second entry.
    for (int i = 0; i < 30; ++i) step(0.05f);
    const std::vector<LevelEvent> done = events(kEventSoldierFinishAnimation);
    ASSERT_EQ(done.size(), 1u) << name;
    EXPECT_STREQ(done[0].text.c_str(), "8 10") << name;
    EXPECT_EQ(soldier()->soldierState, kSoldierIdle) << name;
  }
}

TEST_F(Soldiers, TwoSoldiersDoNotIdleInStep) {
  load("<soldiers><soldier position='" + cell(8, 10) + "'/><soldier position='" + cell(9, 12) +
       "'/></soldiers>");
  ASSERT_EQ(level.units.size(), 2u);
  // The times are compared straight after loading, before any step, so the difference comes from
  // where each idle animation starts.
  EXPECT_NE(soldier(0)->sprite->time, soldier(1)->sprite->time);
}

}  // namespace
}  // namespace orvu
