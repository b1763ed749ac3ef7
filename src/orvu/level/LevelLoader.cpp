// The level file, read in eleven steps so that the loading screen draws between
// them.
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelFog.h"
#include "orvu/level/LevelWaterLayer.h"
#include "orvu/level/RoadFrames.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelSoldier.h"
#include "orvu/objects/LevelUnit.h"

namespace orvu {
namespace {

constexpr const char* kWhere = "orvu::Level::loadByIterations";
// Used when <roads> has no "type" attribute.
constexpr const char* kDefaultRoads = "roads/sands.tai";

// Gives null both for an empty name and for an atlas that cannot be loaded, so callers must accept
// a null sprite.
kavrion::video::Sprite* loadSprite(const kavrion::String& atlasName) {
  if (atlasName.isEmpty()) return nullptr;
  kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(atlasName.c_str());
  return atlas ? new kavrion::video::Sprite(atlas) : nullptr;
}

// Level files repeat one atlas over many sprites: each name is read once per
// load, later sprites get copies of the first one's atlas.
class AtlasReads {
 public:
  // A failed load is remembered as null too, so a bad name is tried once and not again for every
  // sprite that repeats it. Three sprites naming one atlas cost one load and two clones. The
  // clones are taken from the atlas the first sprite owns, so that sprite must not be deleted
  // while this object is still in use.
  kavrion::video::Sprite* sprite(const kavrion::String& atlasName) {
    if (atlasName.isEmpty()) return nullptr;
    auto found = first_.find(atlasName.c_str());
    if (found != first_.end()) {
      return found->second ? new kavrion::video::Sprite(found->second->clone()) : nullptr;
    }
    kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(atlasName.c_str());
    first_.emplace(atlasName.c_str(), atlas);
    return atlas ? new kavrion::video::Sprite(atlas) : nullptr;
  }

 private:
  // The keys are copies of the names, because the strings passed in are the caller's temporaries.
  std::map<std::string, kavrion::video::TextureAtlas*> first_;  // owned by their sprites
};

// Up to one character per cell from the element's first text child (plain or
// CDATA), past any child element before it; cells past the text keep 0.
template <typename Store>
void readCellString(const pugi::xml_node& element, Store store) {
  // For an element that is absent or has no text pugixml gives an empty string, not null, so the
  // loop ends at once. Each character takes up a cell, a blank or a line break inside the text as
  // well, so the digits have to stand in one unbroken run.
  const char* text = element.text().get();
  for (int32_t i = 0; i < LevelGrid::kCellCount && text[i]; ++i) store(i, text[i]);
}

}  // namespace

// Each pass is a bit of its own. An unknown name and a null one both give 1; null does arrive
// here, from sprites without a "draw_pass" attribute, and must not get to strcmp.
uint32_t LevelSprite::passOf(const char* passName) {
  static constexpr struct {
    const char* name;
    uint32_t pass;
  } kPasses[] = {{"road", 2},      {"ground_objects", 4},
                 {"ground_ui", 8}, {"objects_shadows", 16},
                 {"objects", 32},  {"objects_posteffects", 64}};
  for (const auto& entry : kPasses) {
    if (passName && std::strcmp(entry.name, passName) == 0) return entry.pass;
  }
  return 1;
}

// Only a missing name makes this fail, and it does so before anything of the level is changed. It
// has to run ahead of the object and script steps, which recompute the fog made here.
bool Level::loadHeader(const pugi::xml_node& root, const char* fileName) {
  const pugi::xml_attribute levelName = root.attribute("name");
  if (!levelName) {
    kavrion::log("%s: no attribute 'name' in <location> node in file '%s'", kWhere, fileName);
    return false;
  }
  name = levelName.value();
  const pugi::xml_node levelSettings = root.child("settings");
  settings.playtime = DataValues::readFloat(levelSettings, "playtime", 0.0f);
  settings.goldtime = DataValues::readFloat(levelSettings, "goldtime", 0.0f);
  settings.problem =
      static_cast<BuildingProblemKind>(DataValues::readInt(levelSettings, "problem", kProblemNone));
  settings.unitsSick = DataValues::readBool(levelSettings, "units_sick", false);
  settings.fog = DataValues::readBool(levelSettings, "fog", false);
  // The fog exists as an object only for levels that ask for it; elsewhere the null pointer is
  // what tells the later steps that there is none.
  if (settings.fog) {
    if (!fog) fog = new LevelFog(*this);
    fog->opacity = DataValues::readFloat(levelSettings, "fog_opacity", 1.0f);
    fog->colour = DataValues::readUInt(levelSettings, "fog_color", 0xFFFFFFu);
  }
  // A name outside the table (a quest item the data lacks) is reported, not read.
  GameData::readResourceList(root.child("resources"), settings.initialResources);
  const pugi::xml_node grades = root.child("maximum_grade");
  settings.groveMaximumGrade = DataValues::readInt(grades, "grove", 0);
  // One entry per building type, in the row order of GameData, because maximumGradeOf finds the
  // type's row by name and uses it as the index here. A type the file does not mention ends with
  // 0.
  settings.maximumGrades.assign(GameData::buildingTypeCount(), 0);
  for (uint32_t row = 0; row < GameData::buildingTypeCount(); ++row) {
    const char* typeName = GameData::buildingTypeAt(row)->descriptor.name.c_str();
    settings.maximumGrades[row] = DataValues::readInt(grades, typeName, 0);
  }
  return true;
}

// A level without music is valid: musicFile stays as it is, and startPlay spawns nothing for an
// empty name. An element that is there but names no file fails the load.
bool Level::loadMusic(const pugi::xml_node& root, const char* fileName) {
  const pugi::xml_node element = root.child("music");
  if (!element) return true;
  if (!element.attribute("filename")) {
    kavrion::log("%s: no attribute 'filename' in <music> node in file '%s'", kWhere, fileName);
    return false;
  }
  musicFile = DataValues::readPath(element, "filename");
  return true;
}

bool Level::loadSounds(const pugi::xml_node& root, const char* fileName) {
  int32_t slot = 0;
  for (pugi::xml_node element : root.children("sound")) {
    // Elements beyond the last slot are ignored before their attributes are looked at, so a
    // surplus one without a file name does not fail the load.
    if (slot == kAmbientSlots) break;
    if (!element.attribute("filename")) {
      kavrion::log("%s: no attribute 'filename' in <music> node in file '%s'", kWhere, fileName);
      return false;
    }
    AmbientSound& sound = ambientSounds[slot++];
    sound.fileName = DataValues::readPath(element, "filename");
    sound.panning = DataValues::readFloat(element, "panning", 0.0f);
    sound.volume = DataValues::readFloat(element, "volume", 1.0f);
  }
  return true;
}

void Level::loadPictures(const pugi::xml_node& root) {
  if (root.attribute("background")) {
    // The old sprite goes before the new one is tried, so a background that cannot be loaded
    // leaves null, not the earlier picture.
    delete background;
    background = loadSprite(DataValues::readPath(root, "background"));
  }
  const pugi::xml_node causticsElement = root.child("watercaustics");
  // Without a mask the whole element is skipped and no caustics are made, whatever else it sets.
  if (causticsElement && causticsElement.attribute("mask")) {
    delete caustics;
    caustics = new kavrion::game::strategy::WaterCaustics();
    const kavrion::String mask = DataValues::readPath(causticsElement, "mask");
    caustics->setMask(kavrion::video::TextureAtlas::load(mask.c_str()));
    caustics->position = {DataValues::readInt(causticsElement, "position_x", 0),
                          DataValues::readInt(causticsElement, "position_y", 0)};
    caustics->area = {DataValues::readInt(causticsElement, "width", 0),
                      DataValues::readInt(causticsElement, "height", 0)};
    caustics->scaling = DataValues::readFloat(causticsElement, "scaling", 0.0f);
    caustics->speed = DataValues::readFloat(causticsElement, "speed", 0.0f);
    caustics->colour = DataValues::readUInt(causticsElement, "color", 0xFFFFFFFFu);
    caustics->setOpacity(DataValues::readFloat(causticsElement, "opacity", 0.0f));
  }
  if (const pugi::xml_node water = root.child("waterlayer")) {
    if (!waterLayer) waterLayer = new LevelWaterLayer();
    waterLayer->spriteName = DataValues::readPath(water, "sprite");
    waterLayer->maskName = DataValues::readPath(water, "mask");
    waterLayer->translation = DataValues::readIntPair(water, "translation");
    // Any character but '0' marks water. The names and tiles are filled in first and loadPictures
    // is called last.
    readCellString(water.child("tiles"),
                   [this](int32_t cell, char tile) { waterLayer->tiles.set(cell, tile != '0'); });
    waterLayer->loadPictures();
  }
  // Lives for this loop only. It owns none of the atlases: they belong to the sprites that go into
  // the list below.
  AtlasReads atlases;
  for (pugi::xml_node element : root.children("sprite")) {
    LevelSprite entry;
    entry.sprite = atlases.sprite(DataValues::readPath(element, "atlas"));
    entry.frame = DataValues::readInt(element, "frame", 0);
    entry.drawPass = LevelSprite::passOf(element.attribute("draw_pass").as_string(nullptr));
    entry.position = DataValues::readInt(element, "position", 0);
    entry.positionX = DataValues::readInt(element, "position_x", 0);
    entry.positionY = DataValues::readInt(element, "position_y", 0);
    entry.minAlpha = DataValues::readFloat(element, "min_alpha", 0.0f);
    entry.maxAlpha = DataValues::readFloat(element, "max_alpha", 0.0f);
    entry.alphaSpeed = DataValues::readFloat(element, "alpha_speed", 0.0f);
    const kavrion::Vector2 scroll = DataValues::readFloatPair(element, "uvshift");
    entry.scrollX = scroll.x;
    entry.scrollY = scroll.y;
    if (kavrion::video::Sprite* sprite = entry.sprite) {
      // The frame is set before currentImage() is asked for. The translation is applied first,
      // then position_x and position_y replace it as a pair if either is not 0 and the sprite has
      // an image: translation (10, 20) with position_x 300 and position_y 0 puts the sprite at
      // (300, 0), while 0 and 0 leave it at (10, 20).
      sprite->setFrame(static_cast<uint32_t>(entry.frame));
      const kavrion::Point at = DataValues::readIntPair(element, "translation");
      sprite->positionX = at.x;
      sprite->positionY = at.y;
      if ((entry.positionX != 0 || entry.positionY != 0) && sprite->currentImage()) {
        sprite->positionX = entry.positionX;
        sprite->positionY = entry.positionY;
      }
      if (scroll.x != 0.0f || scroll.y != 0.0f) {
        sprite->textureOffsetU = 0.0f;
        sprite->textureOffsetV = 0.0f;
      }
    }
    // The entry is added even when its atlas could not be loaded, so its sprite may be null. The
    // list's copy now holds the sprite, which releaseFileParts deletes.
    sprites.push_back(entry);
  }
}

// Only the first camera coordinate comes from the file; the second is fixed at 0.5. A level
// without <roads> gets no road sprite here.
void Level::loadCameraAndRoads(const pugi::xml_node& root) {
  camera.setLevelSize(kDesignWidth, kDesignHeight);
  if (root.attribute("camera_position")) {
    camera.setInitialPosition(DataValues::readFloat(root, "camera_position", 0.5f), 0.5f);
  }
  const pugi::xml_node element = root.child("roads");
  if (!element) return;
  // At this stage roads holds only 0 and 1. loadTasksAndFinish turns these flags into frames once
  // all steps have read their part.
  readCellString(element, [this](int32_t cell, char digit) { roads[cell] = digit != '0' ? 1 : 0; });
  const kavrion::String atlas = element.attribute("type") ? DataValues::readPath(element, "type")
                                                          : kavrion::String(kDefaultRoads);
  delete roadSprite;
  roadSprite = loadSprite(atlas);
}

void Level::loadNavigationAndClouds(const pugi::xml_node& root) {
  if (const pugi::xml_node element = root.child("navigation")) {
    bool reported = false;
    readCellString(element, [&reported, this](int32_t cell, char digit) {
      // An odd character is reported once per load, however many there are, and is then stored in
      // the same way as the rest. The digit's value is kept, not its character: '2' becomes 2.
      if ((digit < '0' || digit > '2') && !reported) {
        kavrion::log("orvu::Level::loadByIterations: navigation of '%s' holds '%c', not 0, 1 or 2",
                     name.c_str(), digit);
        reported = true;
      }
      navigationDigits[cell] = digit - '0';
    });
  }
  const pugi::xml_node element = root.child("clouds");
  if (!element) return;
  cloudOpacity = DataValues::readInt(element, "opacity", 100);
  wind = DataValues::readFloatPair(element, "wind");
  if (element.attribute("texture")) {
    const kavrion::String texture = DataValues::readPath(element, "texture");
    // The earlier clouds are given up only when the new atlas has loaded; a failed load keeps
    // them.
    if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(texture.c_str())) {
      delete clouds;
      clouds = new kavrion::video::Quad(atlas);
    }
  }
}

// Two factories are tried in turn. The engine's goes first; if it makes nothing, or something that
// is not a GameLevelObject, that result is released and the game's own factory gets the element.
// Whichever made the object, one reference is held here until the end of the pass.
void Level::loadObjects(const pugi::xml_node& root) {
  for (pugi::xml_node element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    kavrion::game::strategy::LevelObject* made =
        kavrion::game::strategy::LevelObject::createFromXml(element);
    auto* object = dynamic_cast<GameLevelObject*>(made);
    if (!object) {
      if (made) made->release();
      object = GameLevelObject::createFromXml(element);  // refuses cells off the grid
    } else if (const kavrion::Point at = GameLevelObject::cellOfElement(element);
               !LevelGrid::isInside(at.x, at.y)) {
      // The engine's factory would leave it at (0, 0), which no cell covers.
      kavrion::log("orvu::Level::loadByIterations: '%s' off the grid at (%d, %d); not added",
                   element.name(), at.x, at.y);
      object->release();
      continue;
    } else if (object->cell.x != at.x || object->cell.y != at.y) {
      object->setCellPosition(at);  // "position" alone, or no cell at all: cell 0
    }
    // Null when neither factory made an object of the element.
    if (!object) continue;
    // addObject takes a reference of its own, so the factory's is given back right after; the
    // level's list then keeps the object alive. Without the release the object would outlive the
    // level.
    addObject(object);
    object->release();
  }
  if (fog) fog->recompute();
}

void Level::loadScripts(const pugi::xml_node& root) {
  for (pugi::xml_node startup : root.child("dialogs").children("startup")) {
    // With several <startup> elements the last one wins. startPlay opens this dialog if the id is
    // not empty.
    startupDialog = startup.attribute("id").value();
  }
  situations.load(root.child("scripts"));
  if (fog) fog->recompute();
}

// addWorker and addSoldier ignore null, so a refused element simply adds no one. While the state
// is kLevelLoading, addWorker does not try to release parked workers; that waits for
// rebuildNavigation in the last step.
void Level::loadUnits(const pugi::xml_node& root) {
  for (pugi::xml_node element : root.child("units").children()) {
    if (element.type() != pugi::node_element) continue;
    addWorker(LevelWorker::createFromXml(element));  // null (logged) off the grid
  }
  for (pugi::xml_node element : root.child("soldiers").children()) {
    if (element.type() != pugi::node_element) continue;
    addSoldier(LevelSoldier::createFromXml(element));
  }
}

// The last step, to be run once the others have filled the lists: it derives what depends on all
// of them together. Tasks beyond kTaskCount are dropped.
void Level::loadTasksAndFinish(const pugi::xml_node& root) {
  int32_t index = 0;
  for (pugi::xml_node element : root.child("tasks").children()) {
    if (element.type() != pugi::node_element) continue;
    if (index == kTaskCount) break;
    tasks[index++].readXml(element);
  }
  // Replaces the 0 and 1 flags by frames in the same array, so it must run only once per load; a
  // second pass would take frames for flags. It comes before rebuildNavigation, which reads roads.
  roads = roadFrames(roads);
  // Also attaches the objects to the level and sets their fog, water and reachability flags, so
  // objects and workers must already be in their lists.
  rebuildNavigation();
  sortObjects();
  sortWorkers();
  sortGhosts();
  sortUnits();
  setQuestTargets();
  fillStartStock();
  // Cleared last, so that nothing counted during the steps above shows in the player's results.
  ghostsDestroyed = 0;
  statistics = LevelStatistics();
}

}  // namespace orvu
