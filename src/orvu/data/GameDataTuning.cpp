// orvu::GameData::loadTuning: "settings.xml" section by section into the tuning
// values, with the attribute defaults of each element.
#include <utility>

#include "kavrion/game/strategy/ColorAttribute.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "orvu/data/DataDocument.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/GameData.h"
#include "orvu/data/GameDataTables.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::LevelObject;
using kavrion::game::strategy::readColorAttribute;
using pugi::xml_node;

// Fills the process-wide tuning values from the settings document, starting from the built-in
// ones. loadTuning resets the record and then runs one reader per section in a fixed order; the
// first missing required element ends the run, and what was read before it stays. Other elements
// are optional: depending on the reader, a missing one keeps the built-in value, or is reported
// and read as zeros or an empty cost. The objects section is driven by a table that pairs each
// element name with its reader. The drop pacing is also handed to LevelObject, once with built-in
// and once with loaded values.
constexpr const char* kLoadTuning = "orvu::GameData::loadTuning";

// Fixes the fallback at 0 for this file, so an element that is present but lacks an attribute
// overwrites the built-in value with 0.
float readFloat(const xml_node& element, const char* name) {
  return DataValues::readFloat(element, name, 0.0f);
}

uint32_t readUInt(const xml_node& element, const char* name) {
  return DataValues::readUInt(element, name, 0);
}

// Times stored as their inverse; a missing one reads as 1 s.
float readRate(const xml_node& element, const char* name) {
  // An appear time of 0.5 is stored as a rate of 2 per second, so users can multiply by elapsed
  // time instead of dividing.
  return 1.0f / DataValues::readFloat(element, name, 1.0f);
}

// Null, with a diagnostic, when missing: the reading stops there.
xml_node required(const xml_node& parent, const char* name) {
  // Callers test the returned node and return false when it is null, which carries the stop up to
  // loadTuning.
  xml_node child = parent.child(name);
  if (!child) {
    DataValues::report(kLoadTuning, parent,
                       "lacks the required <%s>: it and the rest keep their built-in values",
                       name);
  }
  return child;
}

// A missing cost does not stop the loading, unlike an element fetched with required.
// readTuningCost has reset the cost before it returns false, so the built-in cost is gone by the
// time of the report.
void readCost(const xml_node& object, const char* name, ActionCost& cost) {
  if (!GameData::readTuningCost(object.child(name), cost)) {
    DataValues::report(kLoadTuning, object, "lacks <%s>: a cost that offers nothing", name);
  }
}

// Bits to be combined: kProgress | kCentral is 5 and leaves out the lives shift, and kAllUi is 1 +
// 2 + 4.
enum UiKeys : uint32_t { kProgress = 1, kLives = 2, kCentral = 4, kAllUi = 7 };

// Touches only the points whose bits are set, so an object can have a ui element without using all
// three. Without the element everything keeps its built-in value, and nothing is reported.
void readUi(const xml_node& object, uint32_t keys, ObjectUiTuning& ui) {
  xml_node element = object.child("ui");
  if (!element) return;
  if (keys & kProgress) ui.progressShift = DataValues::readIntPair(element, "progress_shift");
  if (keys & kLives) ui.livesShift = DataValues::readIntPair(element, "lives_shift");
  if (keys & kCentral) ui.centralPoint = DataValues::readIntPair(element, "central_point");
}

template <uint32_t N>
void readRepaired(const xml_node& object, RepairedObjectTuning<N>& tuning) {
  // The common shape of objects that are only repaired. N is deduced from the tuning record passed
  // in, so one template serves records of different sizes.
  readUi(object, kAllUi, tuning.ui);
  readCost(object, "repair", tuning.repair);
  GameData::readPoints(object.child("points"), tuning.points);
}

// A missing record keeps its built-in value; a present one sets every field.
void readProblem(const xml_node& problems, const char* name, ProblemTuning& problem) {
  xml_node element = problems.child(name);
  if (!element) return;
  problem.color = readColorAttribute(element.attribute("color"));
  problem.penalty = readFloat(element, "penalty");
  problem.encouragement = readFloat(element, "encouragement");
  problem.time = readFloat(element, "time");
  problem.minRounds = readUInt(element, "min_rounds");
  problem.maxRounds = readUInt(element, "max_rounds");
}

// Follows the same rule as readProblem: a missing ghost keeps its built-in values, while a present
// one with only lives given gets 0 for the rest.
void readGhost(const xml_node& ghosts, const char* name, GhostTuning& ghost) {
  xml_node element = ghosts.child(name);
  if (!element) return;
  ghost.flySpeed = readFloat(element, "fly_speed");
  ghost.lives = readUInt(element, "lives");
  ghost.mana = readUInt(element, "mana");
  ghost.power = readUInt(element, "power");
  ghost.boundRadius = readFloat(element, "bound_radius");
  ghost.scaling = readFloat(element, "scaling");
}

// The position is the index of the grade record, with "normal" at 0 and "grade3" at 3. Both the
// grove and the ghost protection use this list, so its order must match their arrays.
const char* const kGradeRecords[Tuning::kGradeRecords] = {"normal", "grade1", "grade2",
                                                           "grade3"};

// A booster element that is missing reads as one without attributes.
xml_node booster(const xml_node& drops, const char* name) {
  // The null node is returned on purpose: pugixml finds no attributes on it, so the caller's reads
  // give 0 and replace the built-in values. Loading goes on, unlike after required.
  xml_node element = drops.child(name);
  if (!element) {
    DataValues::report(kLoadTuning, drops, "lacks <%s>: its values read as 0", name);
  }
  return element;
}

// A count of 0 would divide by zero in the drop pacing.
uint32_t readCount(const xml_node& element, const char* name) {
  // A missing attribute gives 1 silently; only a 0 from the attribute is reported.
  uint32_t count = DataValues::readUInt(element, name, 1);
  if (count == 0) {
    DataValues::report(kLoadTuning, element, "%s 0: read as 1", name);
    return 1;
  }
  return count;
}

bool readTime(const xml_node& settings, Tuning& t) {
  xml_node time = required(settings, "time");
  if (!time) return false;
  t.dropAutotakeTimeout = readFloat(time, "drop_autotake_timeout");
  return true;
}

// Only the ui element itself is required. Each group inside it is optional and keeps its built-in
// values when absent, but once present it sets all of its fields, so a missing attribute gives 0,
// or a rate of 1 for the inverted times.
bool readInterface(const xml_node& settings, Tuning& t) {
  xml_node ui = required(settings, "ui");
  if (!ui) return false;
  if (xml_node camera = ui.child("level_camera")) {
    t.cameraBorderAreaSize = readUInt(camera, "border_area_size");
    t.cameraShiftSpeed = readFloat(camera, "shift_speed");
  }
  if (xml_node selector = ui.child("object_selector")) {
    t.selectorActiveColor = readColorAttribute(selector.attribute("active_color"));
    t.selectorInactiveColor = readColorAttribute(selector.attribute("inactive_color"));
  }
  if (xml_node clouds = ui.child("clouds")) {
    t.cloudsAppearRate = readRate(clouds, "appear_time");
    t.cloudsShowTime = readFloat(clouds, "show_time");
    t.cloudsDisappearRate = readRate(clouds, "disappear_time");
  }
  if (xml_node area = ui.child("orvu_area")) {
    t.orvuAreaTimeOut = readFloat(area, "time_out");
    t.orvuAreaAppearRate = readRate(area, "appear_time");
    t.orvuAreaDisappearRate = readRate(area, "disappear_time");
  }
  if (xml_node shower = ui.child("drop_upward_shower")) {
    // Upward is negative y here: a speed of 50 becomes the velocity (0, -50).
    t.dropUpwardVelocity = {0.0f, -readFloat(shower, "speed")};
    t.dropUpwardTime = readFloat(shower, "time");
  }
  if (xml_node complete = ui.child("complette_level")) {
    t.completeLevelTime = readFloat(complete, "time");
  }
  return true;
}

// The three weather records may be missing, but sick may not: without it the function returns
// false and the boosters, units, ghosts and objects are not read either.
bool readProblems(const xml_node& settings, Tuning& t) {
  xml_node problems = required(settings, "problems");
  if (!problems) return false;
  readProblem(problems, "drought", t.drought);
  readProblem(problems, "flood", t.flood);
  readProblem(problems, "freezing", t.freezing);
  xml_node sick = required(problems, "sick");
  if (!sick) return false;
  t.newWorkerSickTimeout = readFloat(sick, "newWorkerSickTimeout");
  t.minimumNotSickWorkers = readUInt(sick, "minimumNotSickedWorkers");
  return true;
}

// The drops element is required, the five boosters in it are not. Each missing one gives a report
// of its own and zeros, so the tuning can hold a booster with a time of 0.
bool readBoosters(const xml_node& settings, Tuning& t) {
  xml_node drops = required(settings, "drops");
  if (!drops) return false;
  xml_node sandals = booster(drops, "sandals");
  t.sandalsTime = readFloat(sandals, "time");
  t.sandalsRunSpeed = readFloat(sandals, "run_speed");
  t.sandalsWorkSpeed = readFloat(sandals, "work_speed");
  xml_node cup = booster(drops, "cup_of_fertility");
  t.fertilityTime = readFloat(cup, "time");
  // The amounts sit on the same element as the duration read just above, so "time" is named as the
  // exception.
  GameData::readResourceList(cup, t.fertilityGain, "time");
  xml_node scales = booster(drops, "scales");
  t.scalesTime = readFloat(scales, "time");
  t.scalesBenefit = readFloat(scales, "benefit");
  xml_node horn = booster(drops, "horn_of_plenty");
  t.hornTime = readFloat(horn, "time");
  t.hornBenefit = readFloat(horn, "benefit");
  xml_node shield = booster(drops, "shield");
  t.shieldTime = readFloat(shield, "time");
  t.shieldGhostLiveTime = readFloat(shield, "ghost_live_time");
  return true;
}

bool readUnit(const xml_node& settings, Tuning& t) {
  xml_node unit = required(settings, "unit");
  if (!unit) return false;
  if (xml_node speed = unit.child("speed")) {
    t.runSpeed = readFloat(speed, "run");
    t.runTrolleySpeed = readFloat(speed, "run_trolley");
    t.walkSpeed = readFloat(speed, "walk");
    t.sickSpeed = readFloat(speed, "sick");
  }
  // child on a null node gives another null node in pugixml, so a missing idle element needs no
  // test of its own.
  if (xml_node stay = unit.child("idle").child("stay_timer")) {
    t.stayMinimum = readFloat(stay, "minimum");
    t.stayMaximum = readFloat(stay, "maximum");
    t.stayAfterRunWithTrolley = readFloat(stay, "after_run_with_trolley");
  }
  return true;
}

bool readGhosts(const xml_node& settings, Tuning& t) {
  xml_node ghosts = required(settings, "ghosts");
  if (!ghosts) return false;
  t.userKickPower = readUInt(ghosts, "user_kick_power");
  readGhost(ghosts, "normal", t.normalGhost);
  readGhost(ghosts, "purple", t.purpleGhost);
  readGhost(ghosts, "red", t.redGhost);
  return true;
}

// The cure element is used twice, first for its cost and then for the points where the cure is
// done. When it is missing, only readCost reports it.
void readAltar(const xml_node& e, Tuning& t) {
  readUi(e, kAllUi, t.altar.ui);
  readCost(e, "repair", t.altar.repair);
  readCost(e, "cure", t.altar.cure);
  GameData::readPoints(e.child("points"), t.altar.points);
  GameData::readPoints(e.child("cure"), t.altar.curePoints);
}

void readGrove(const xml_node& e, Tuning& t) {
  readUi(e, kAllUi, t.grove.ui);
  xml_node common = e.child("common");
  // Without common the children looked up here are null as well, so all grade records keep their
  // built-in values.
  for (uint32_t i = 0; i < Tuning::kGradeRecords; ++i) {
    xml_node record = common.child(kGradeRecords[i]);
    if (!record) continue;
    t.grove.grades[i].lives = readUInt(record, "lives");
    t.grove.grades[i].startRepairTimeout = readFloat(record, "start_repair_timeout");
    t.grove.grades[i].repairSpeed = readFloat(record, "repair_speed");
  }
  static const char* const kUpgrades[] = {"upgrade1", "upgrade2", "upgrade3"};
  static const char* const kDestroys[] = {"destroy0", "destroy1", "destroy2", "destroy3",
                                          "destroy4"};
  static const char* const kDrops[] = {"drop1", "drop2", "drop3", "drop4"};
  readCost(e, "build", t.grove.build);
  // The literal bounds here and below must match the name lists and the arrays in the tuning
  // record. Index and number differ by one for upgrades and drops, as upgrade1 goes to index 0 and
  // drop4 to index 3, whereas destroy0 goes to index 0.
  for (uint32_t i = 0; i < 3; ++i) readCost(e, kUpgrades[i], t.grove.upgrade[i]);
  for (uint32_t i = 0; i < 5; ++i) readCost(e, kDestroys[i], t.grove.destroy[i]);
  readCost(e, "repair", t.grove.repair);
  for (uint32_t i = 0; i < 4; ++i) readCost(e, kDrops[i], t.grove.drop[i]);
  GameData::readPoints(e.child("points"), t.grove.points);
}

// Taking the array by reference with its size means that only an array of exactly three costs
// compiles. repair1 goes to index 0; a missing step is reported and left as an empty cost.
void readRepairs(const xml_node& e, ActionCost (&repairs)[3]) {
  static const char* const kRepairs[] = {"repair1", "repair2", "repair3"};
  for (uint32_t i = 0; i < 3; ++i) readCost(e, kRepairs[i], repairs[i]);
}

// Ties an element name to the function that reads it. A plain function pointer is enough, because
// lambdas without captures convert to it; a reader that captured something would not fit.
struct ObjectReader {
  const char* name;
  void (*read)(const xml_node& element, Tuning& t);
};

// Every element is required, in this order.
const ObjectReader kObjects[] = {
    {"altar", readAltar},
    {"barrier", [](const xml_node& e, Tuning& t) { readRepaired(e, t.barrier); }},
    {"grove", readGrove},
    {"ram", [](const xml_node& e, Tuning& t) { readRepaired(e, t.ram); }},
    {"road", [](const xml_node& e, Tuning& t) { readRepaired(e, t.road); }},
    {"rock",
     [](const xml_node& e, Tuning& t) {
       // A rock is destroyed, not repaired, so it cannot share readRepaired, although ui and
       // points are read the same way.
       readUi(e, kAllUi, t.rock.ui);
       readCost(e, "destroy", t.rock.destroy);
       GameData::readPoints(e.child("points"), t.rock.points);
     }},
    {"statue", [](const xml_node& e, Tuning& t) { readRepaired(e, t.statue); }},
    {"statue2", [](const xml_node& e, Tuning& t) { readRepaired(e, t.statue2); }},
    {"stockade",
     [](const xml_node& e, Tuning& t) {
       readUi(e, kAllUi, t.stockade.ui);
       readCost(e, "default", t.stockade.defaultCost);
       GameData::readPoints(e.child("points"), t.stockade.points);
     }},
    {"treeoflove", [](const xml_node& e, Tuning& t) { readRepaired(e, t.treeOfLove); }},
    {"questdam",
     [](const xml_node& e, Tuning& t) {
       readUi(e, kAllUi, t.questDam.ui);
       readRepairs(e, t.questDam.repair);
       GameData::readPoints(e.child("points"), t.questDam.points);
     }},
    {"questwizardstatue",
     [](const xml_node& e, Tuning& t) {
       readUi(e, kAllUi, t.questWizardStatue.ui);
       readRepairs(e, t.questWizardStatue.repair);
       GameData::readPoints(e.child("points"), t.questWizardStatue.points);
     }},
    {"orvu_ghosts_protection",
     [](const xml_node& e, Tuning& t) {
       // A missing grade keeps its built-in protection, while a present one sets all three fields,
       // with 0 for an absent attribute.
       for (uint32_t i = 0; i < Tuning::kGradeRecords; ++i) {
         xml_node record = e.child(kGradeRecords[i]);
         if (!record) continue;
         t.ghostsProtection[i].power = readUInt(record, "power");
         t.ghostsProtection[i].area = readUInt(record, "area");
         t.ghostsProtection[i].reloadTime = readFloat(record, "reload_time");
       }
     }},
    {"drop",
     [](const xml_node& e, Tuning& t) {
       // Both counts go through readCount and are at least 1 by the time they reach LevelObject.
       t.dropMaxItemsCount = readCount(e, "maxItemsCount");
       t.dropNextWaitTime = DataValues::readFloat(e, "nextDropWaitTime", 1.0f);
       t.dropMaxStepCount = readCount(e, "maxStepCount");
       // Replaces the built-in pacing that loadTuning handed over at the start, so it has to
       // follow all three reads. If loading stops before this element, the built-in pacing stays
       // in force.
       LevelObject::setDropPacing(t.dropMaxItemsCount, t.dropMaxStepCount, t.dropNextWaitTime);
     }},
    {"totem",
     [](const xml_node& e, Tuning& t) {
       readUi(e, kProgress | kCentral, t.totem.ui);
       readCost(e, "default", t.totem.defaultCost);
       GameData::readPoints(e.child("points"), t.totem.points);
     }},
    {"tree",
     [](const xml_node& e, Tuning& t) {
       readCost(e, "default", t.tree.defaultCost);
       // The chopping cost yields nothing itself: the tree pays its income apart.
       t.tree.income = ActionCost();
       // The list is moved, not copied, so it ends up in income alone. income was reset just
       // before, which leaves its other fields at their defaults.
       t.tree.income.drop = std::move(t.tree.defaultCost.drop);
       // A moved-from container is valid but its content is unspecified; clearing makes sure that
       // the cost's own list is empty.
       t.tree.defaultCost.drop.entries.clear();
       GameData::readPoints(e.child("points"), t.tree.points);
     }},
    {"lake",
     [](const xml_node& e, Tuning& t) {
       readUi(e, kProgress | kCentral, t.lake.ui);
       readCost(e, "default", t.lake.defaultCost);
       // Has to come before the clear below, which empties the source. Afterwards the catch is
       // listed only in catchList and the cost itself yields nothing.
       t.lake.catchList = t.lake.defaultCost.drop;
       t.lake.defaultCost.drop.entries.clear();
       GameData::readPoints(e.child("points"), t.lake.points);
     }},
    {"placeunderconstruction",
     [](const xml_node& e, Tuning& t) {
       // Reads just the central point; progress and lives shifts keep their built-in values even
       // if the element gives them.
       readUi(e, kCentral, t.constructionPlace.ui);
       // The same points element fills both lists, so a change in the file affects points and
       // workPoints together.
       GameData::readPoints(e.child("points"), t.constructionPlace.points);
       GameData::readPoints(e.child("points"), t.constructionPlace.workPoints);
     }},
    {"waterpump", [](const xml_node& e, Tuning& t) { readRepaired(e, t.waterpump); }},
};

bool readObjects(const xml_node& settings, Tuning& t) {
  xml_node objects = required(settings, "objects");
  if (!objects) return false;
  // Runs in table order and stops at the first missing element. If "road" is absent, altar,
  // barrier, grove and ram have their loaded values, while road and everything after it stay built
  // in.
  for (const ObjectReader& object : kObjects) {
    xml_node element = required(objects, object.name);
    if (!element) return false;
    object.read(element, t);
  }
  return true;
}

}  // namespace

bool GameData::loadTuning() {
  Tuning& t = GameDataTables::get().tuning;
  // Starts again from the built-in values, so a second load does not inherit anything from an
  // earlier one, and each early return below leaves a complete record.
  t = Tuning();
  // LevelObject gets its own copy of the pacing through this call; without it, a failed reload
  // would leave the previous file's pacing next to the built-in tuning.
  LevelObject::setDropPacing(t.dropMaxItemsCount, t.dropMaxStepCount, t.dropNextWaitTime);
  DataDocument document;
  if (!document.load("settings.xml", kLoadTuning)) return false;
  if (!document.parsed()) return false;  // reported by the load; all stays built in
  // Named, so that it lives until the function returns and spans all the reads below.
  DataDocument::Reading reading(document);
  xml_node settings = required(document.xml(), "settings");
  // && stops at the first section that returns false, which makes the order matter: a missing unit
  // section leaves ghosts and objects unread, while time, ui, problems and drops keep what was
  // loaded. True means that every required element was found, not that nothing was reported.
  return settings && readTime(settings, t) && readInterface(settings, t) &&
         readProblems(settings, t) && readBoosters(settings, t) && readUnit(settings, t) &&
         readGhosts(settings, t) && readObjects(settings, t);
}

}  // namespace orvu
