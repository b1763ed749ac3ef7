// Level: loading in steps, saving, the per-frame passes, the pointer, pending
// actions and their assignment.
#include "kavrion/game/strategy/Level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kavrion/core/Log.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/Random.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/LevelCustomer.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelDropVolumeShower.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/game/strategy/LevelUnit.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::game::strategy {
namespace {

// A taken drop counts as faded at or below this alpha, so a fade that ends a hair above zero still
// lets releaseFadedDrops let go of it.
constexpr float kFadedAlpha = 1.1920929e-7f;
// The slack is far smaller than the closest gap between two progress stops in loadStep (0.05, from
// 0.5 to 0.55), so a stop reached with float error cannot be taken for its neighbour.
constexpr float kProgressSlack = 0.001f;

// Sections of loadStep by progress: "up to" a value, with room for float error.
bool upTo(float progress, float value) { return progress <= value + kProgressSlack; }

// "%g" keeps six significant digits: 0.25 stays "0.25", but 1234567 becomes "1.23457e+06". That
// suits the fractional settings written through setNumber, not large whole numbers.
std::string formatNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

void setNumber(pugi::xml_node& node, const char* name, double value) {
  node.append_attribute(name).set_value(formatNumber(value).c_str());
}

// The caller owns the sprite and deletes it. An empty name or an atlas that cannot be loaded gives
// nullptr, so users of the result test it before drawing.
video::Sprite* loadSprite(const std::string& name) {
  if (name.empty()) return nullptr;
  video::TextureAtlas* atlas = video::TextureAtlas::load(name.c_str());
  return atlas ? new video::Sprite(atlas) : nullptr;
}

// Row first, then column: (5, 2) comes before (1, 3). Sorting and the merge in drawMainLayer must
// share this order, or objects and units would overlap wrongly on screen.
bool rowOrder(const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

}  // namespace

// Puts gridCellPoint in place as the cell-to-point function shared by all LevelObjects and
// remembers the former one, which the destructor puts back. Levels whose lives overlap must
// therefore be destroyed in reverse order of creation.
Level::Level(const float* speedFactors, uint32_t count)
    : navigation(kLevelCellCount, 0),
      roads(kLevelCellCount, 0),
      terrain(kLevelCellCount, 0),
      fogged(kLevelCellCount, true),
      pathGrid_(kLevelCellCount),
      previousCellPoint_(LevelObject::getCellPointFunction()) {
  // Without factors the table stays empty, and speedFactorAt then answers 1 for every cell.
  if (speedFactors && count) speedFactors_.assign(speedFactors, speedFactors + count);
  LevelObject::setCellPointFunction(&gridCellPoint);
}

// Pending actions go first, while the objects they point to are still held. Units, drops and
// objects are reference counted, so the level gives up only its own reference; customers belong to
// the level alone and are deleted.
Level::~Level() {
  pendingActions.clear();
  for (LevelUnit* unit : units_) unit->release();
  for (LevelDrop* drop : drops_) drop->release();
  for (LevelObject* object : objects_) object->release();
  for (LevelCustomer* customer : customers_) delete customer;
  for (Background& b : backgrounds) delete b.sprite;
  delete roadSprite;
  delete water;
  releaseFog();
  LevelObject::setCellPointFunction(previousCellPoint_);
}

// --- Loading and saving -----------------------------------------------------

bool Level::load(const char* file) {
  // Runs the same steps as an incremental load, one per round, until progress reaches 1: the first
  // parses the file, the others each handle one section.
  float progress = 0.0f;
  while (progress < 1.0f) {
    float before = progress;
    if (!loadByIterations(file, progress)) return false;
    // The negated comparison also catches a NaN progress. A step that returns true without moving
    // on would otherwise repeat for ever; dropping the document makes the next load start from the
    // file again.
    if (!(progress > before)) {
      kavrion::log("%s: loading '%s' made no progress at %g",
                   "kavrion::game::strategy::Level::load", file ? file : "",
                   static_cast<double>(progress));
      document_.reset();
      return false;
    }
  }
  return true;
}

// Whether a document is held, not the value of progress, decides between parsing and the next
// section. The file name is used for reading only in the call that parses; the later calls go on
// with the document already held.
bool Level::loadByIterations(const char* file, float& progress) {
  constexpr const char* kName = "kavrion::game::strategy::Level::loadByIterations";
  if (!document_) {
    filesystem::File* f = filesystem::open(file);
    std::vector<char> bytes(f ? f->getSize() : 0);
    // An empty file counts as read here and is turned down by the parser, which finds no document
    // element in it.
    bool read = f && (bytes.empty() || (f->seek(0) && f->read(bytes.data(), f->getSize())));
    filesystem::close(f);
    auto document = std::make_unique<pugi::xml_document>();
    if (!read || !document->load_buffer(bytes.data(), bytes.size())) {
      kavrion::log("%s: failed to parse file '%s'", kName, file ? file : "");
      return false;
    }
    // The document is kept only once it has parsed, so after a failure the next call reads the
    // file anew.
    document_ = std::move(document);
    progress = 0.1f;
    return true;
  }
  bool ok = loadStep(document_->child("level"), progress);
  // The nodes given to the sections point into this document, so it lives until the last section
  // is done or one fails.
  if (!ok || progress >= 1.0f) document_.reset();
  return ok;
}

// Picks the section by the first stop that progress does not exceed, so the tests must stay in
// ascending order: 0.55 fails the test for 0.5 and is caught by the one for 0.55. The order of
// sections matters too, as later ones use the size, grids and objects read before them.
bool Level::loadStep(const pugi::xml_node& node, float& progress) {
  // A call after the end changes nothing, so onLoaded does not run a second time.
  if (progress >= 1.0f) return true;
  if (upTo(progress, 0.1f)) {
    bool ok = true;
    readSize(node, ok);
    if (!ok) return false;
    progress = 0.2f;
  } else if (upTo(progress, 0.2f)) {
    progress = 0.3f;
  } else if (upTo(progress, 0.3f)) {
    progress = 0.4f;
  } else if (upTo(progress, 0.4f)) {
    readPictures(node);
    progress = 0.5f;
  } else if (upTo(progress, 0.5f)) {
    readCameraAndRoads(node);
    progress = 0.55f;
  } else if (upTo(progress, 0.55f)) {
    readDigitTable(node.child("navigation").text().get(), "navigation", navigation);
    // Navigation digits 0 and 1 have no terrain; from 2 upwards the digit less one is stored.
    // Digit 2 becomes terrain 1, which speedFactorAt maps to the first speed factor, and digit 5
    // becomes 4, the fourth.
    for (int32_t i = 0; i < kLevelCellCount; ++i)
      terrain[i] = navigation[i] >= 2 ? static_cast<uint8_t>(navigation[i] - 1) : 0;
    progress = 0.6f;
  } else if (upTo(progress, 0.6f)) {
    readObjects(node);
    // The fog fighters are among the objects just read, so the fog can be cleared around them only
    // now.
    refreshFog();
    progress = 0.7f;
  } else if (upTo(progress, 0.7f)) {
    progress = 0.8f;
  } else if (upTo(progress, 0.8f)) {
    readUnits(node);
    progress = 0.9f;
  } else {
    completeLoad();
    progress = 1.0f;
    // The hook comes last, when the lists are sorted, navigation is built and progress is already
    // 1.
    onLoaded();
  }
  return true;
}

void Level::readSize(const pugi::xml_node& node, bool& ok) {
  // A missing attribute reads as 0 and so falls out of the allowed range just like a bad value;
  // the load then stops before anything is built from the size.
  int32_t width = node.attribute("pix_width").as_int(0);
  int32_t height = node.attribute("pix_height").as_int(0);
  if (width < 1 || width > kMaxLevelSide || height < 1 || height > kMaxLevelSide) {
    kavrion::log("%s: level size %d x %d is outside 1..%d pixels a side",
                 "kavrion::game::strategy::Level::loadStep", width, height, kMaxLevelSide);
    ok = false;
    return;
  }
  size = Point{width, height};
  // The fog lattice is measured from size, so size must be set first.
  buildFog();
}

void Level::readPictures(const pugi::xml_node& node) {
  int32_t count = 0;
  for (pugi::xml_node b : node.children("background")) {
    // The count rises before the test, so exactly kMaxBackgrounds pictures are accepted and the
    // next one ends the loop.
    if (++count > kMaxBackgrounds) {
      kavrion::log("%s: more than %d <background> elements; the rest are ignored",
                   "kavrion::game::strategy::Level::loadStep", kMaxBackgrounds);
      break;
    }
    Background background;
    background.image = b.attribute("image").as_string();
    background.position =
        Point{b.attribute("position_x").as_int(0), b.attribute("position_y").as_int(0)};
    background.sprite = loadSprite(background.image);
    if (background.sprite) {
      background.sprite->positionX = background.position.x;
      background.sprite->positionY = background.position.y;
    }
    // A background whose sprite could not be loaded is still listed with its name and position, so
    // saveXML writes it back; update and draw skip it.
    backgrounds.push_back(background);
  }
  pugi::xml_node w = node.child("water");
  // What counts is that the attribute is there, not its text: water with an empty mask is created
  // without a mask texture, while water without the attribute is ignored.
  if (!w.attribute("mask")) return;
  delete water;
  water = new WaterCaustics();
  waterMask = w.attribute("mask").as_string();
  water->setMask(waterMask.empty() ? nullptr : video::TextureAtlas::load(waterMask.c_str()));
  water->position = Point{w.attribute("position_x").as_int(0), w.attribute("position_y").as_int(0)};
  water->area = Point{w.attribute("width").as_int(0), w.attribute("height").as_int(0)};
  // The defaults for scaling, opacity and speed are those of the newly made WaterCaustics, so a
  // missing attribute keeps its own value.
  water->scaling = w.attribute("scaling").as_float(water->scaling);
  water->setOpacity(w.attribute("opacity").as_float(water->opacity));
  water->speed = w.attribute("speed").as_float(water->speed);
}

void Level::readCameraAndRoads(const pugi::xml_node& node) {
  pugi::xml_node c = node.child("camera");
  camera.setInitialPosition(c.attribute("original_position_x").as_float(0.0f),
                            c.attribute("original_position_y").as_float(0.0f));
  // The current position is taken over only when both coordinates are given; half a position is
  // ignored. start later returns the camera to the original position in either case.
  if (c.attribute("position_x") && c.attribute("position_y"))
    camera.setPosition(c.attribute("position_x").as_float(), c.attribute("position_y").as_float());
  camera.clamp = true;
  pugi::xml_node r = node.child("roads");
  readDigitTable(r.text().get(), "roads", roads);
  roadAtlas = r.attribute("type").as_string();
  delete roadSprite;
  roadSprite = loadSprite(roadAtlas);
}

namespace {

// Every element child of the list through make (createFromXml), reported when
// it gives nothing or a cell outside the grid, handed to add, then released.
template <typename T, typename Add>
void readList(const pugi::xml_node& list, const char* what, T* (*make)(const pugi::xml_node&),
              Add add) {
  constexpr const char* kName = "kavrion::game::strategy::Level::loadStep";
  for (pugi::xml_node child : list.children()) {
    // Text and comments between the elements are skipped, so they are not reported as failed
    // items.
    if (child.type() != pugi::node_element) continue;
    T* made = make(child);
    if (!made) {
      kavrion::log("%s: no %s was made for <%s>", kName, what, child.name());
      continue;
    }
    // This only reports. The item is added all the same, which is why grid accesses elsewhere
    // check or clamp cells first.
    if (!isInsideGrid(made->cell)) {
      kavrion::log("%s: %s <%s> at (%d, %d) lies outside the grid", kName, what, child.name(),
                   made->cell.x, made->cell.y);
    }
    add(made);
    // add has taken its own reference, so the one that came from make is given back and the list
    // is left as the holder.
    made->release();
  }
}

}  // namespace

void Level::readObjects(const pugi::xml_node& node) {
  readList<LevelObject>(node.child("objects"), "object", &LevelObject::createFromXml,
                        [this](LevelObject* o) { addObject(o); });
}

void Level::readUnits(const pugi::xml_node& node) {
  readList<LevelUnit>(node.child("units"), "unit", &LevelUnit::createFromXml,
                      [this](LevelUnit* u) { addUnit(u); });
}

void Level::completeLoad() {
  // Fog comes before navigation because rebuildNavigation ends in markFog, which reads the fogged
  // cells. Navigation in turn needs the units in place, since reachability is measured from where
  // they stand.
  updateRoads();
  refreshFog();
  rebuildNavigation();
  sortObjects();
  sortUnits();
  camera.setLevelSize(size.x, size.y);
}

void Level::onLoaded() {}

// Fills the given node, renaming it to "level". The first object or unit that fails to save ends
// the work with false and leaves the node partly filled. Drops, customers and the stock are not
// written.
bool Level::saveXML(pugi::xml_node& node) {
  node.set_name("level");
  node.append_attribute("pix_width").set_value(size.x);
  node.append_attribute("pix_height").set_value(size.y);
  for (const Background& b : backgrounds) {
    pugi::xml_node e = node.append_child("background");
    e.append_attribute("image").set_value(b.image.c_str());
    e.append_attribute("position_x").set_value(b.position.x);
    e.append_attribute("position_y").set_value(b.position.y);
  }
  if (water) {
    pugi::xml_node e = node.append_child("water");
    e.append_attribute("mask").set_value(waterMask.c_str());
    // Whole numbers as such: the number format would round large ones.
    e.append_attribute("position_x").set_value(water->position.x);
    e.append_attribute("position_y").set_value(water->position.y);
    e.append_attribute("width").set_value(water->area.x);
    e.append_attribute("height").set_value(water->area.y);
    setNumber(e, "scaling", water->scaling);
    setNumber(e, "opacity", water->opacity);
    setNumber(e, "speed", water->speed);
  }
  pugi::xml_node c = node.append_child("camera");
  setNumber(c, "original_position_x", camera.initialPosition.x);
  setNumber(c, "original_position_y", camera.initialPosition.y);
  setNumber(c, "position_x", camera.position.x);
  setNumber(c, "position_y", camera.position.y);
  pugi::xml_node r = node.append_child("roads");
  r.append_attribute("type").set_value(roadAtlas.c_str());
  std::vector<uint8_t> styles(kLevelCellCount, 0);
  // The value less one, divided by 16, is the style without the neighbour shape: 1 to 16 give 1
  // and 17 to 32 give 2. The shape need not be saved, as updateRoads derives it from the
  // neighbouring cells.
  for (int32_t i = 0; i < kLevelCellCount; ++i)
    styles[i] = roads[i] ? static_cast<uint8_t>((roads[i] - 1) / 16 + 1) : 0;
  r.text().set(writeDigitTable(styles).c_str());
  node.append_child("navigation").text().set(writeDigitTable(navigation).c_str());
  pugi::xml_node objects = node.append_child("objects");
  for (LevelObject* object : objects_) {
    pugi::xml_node e = objects.append_child("object");
    if (!object->saveXML(e)) return false;
  }
  pugi::xml_node units = node.append_child("units");
  for (LevelUnit* unit : units_) {
    pugi::xml_node e = units.append_child("unit");
    if (!unit->saveXML(e)) return false;
  }
  return true;
}

// --- Lists ------------------------------------------------------------------

void Level::addObject(LevelObject* object) {
  if (!object) return;
  // The list holds its own reference and the caller keeps theirs. The object gets its level and
  // its onAttachToLevel call only in the next rebuildNavigation, which also makes its collider
  // count.
  object->retain();
  objects_.push_back(object);
}

void Level::addUnit(LevelUnit* unit) {
  if (!unit) return;
  unit->retain();
  // The level is set before onAddedToLevel runs, so the unit can already use it there.
  unit->level = this;
  units_.push_back(unit);
  unit->onAddedToLevel(random::nextFloat());
}

void Level::addCustomer(LevelCustomer* customer) {
  // The pointer itself passes to the level with no reference counting: it is deleted in
  // updateCustomers or in the destructor, and the caller must not delete it.
  if (customer) customers_.push_back(customer);
}

void Level::addDrop(LevelDrop* drop) {
  if (!drop) return;
  drop->retain();
  drops_.push_back(drop);
}

void Level::addResources(const ResourceList& list) {
  stock.addList(list);
  stockChanged = true;
}

void Level::addResource(const Resource& resource) {
  stock.add(resource, true);
  stockChanged = true;
}

void Level::sortObjects() {
  // A stable sort keeps the order of objects that share a cell, so their drawing order does not
  // change from one sort to the next.
  std::stable_sort(
      objects_.begin(), objects_.end(),
      [](const LevelObject* a, const LevelObject* b) { return rowOrder(a->cell, b->cell); });
}

void Level::sortUnits() {
  std::stable_sort(units_.begin(), units_.end(), [](const LevelUnit* a, const LevelUnit* b) {
    return rowOrder(a->cell, b->cell);
  });
}

void Level::updateRoads() {
  // Rewriting in place is possible because neighbours are tested only for being non-zero and a
  // road cell never becomes 0 here. Running it again gives the same values, as the style is read
  // back from the value.
  auto isRoad = [this](int32_t c, int32_t r) {
    return isInsideGrid(Point{c, r}) && roads[cellIndex(Point{c, r})] != 0;
  };
  for (int32_t r = 0; r < kLevelRows; ++r) {
    for (int32_t c = 0; c < kLevelColumns; ++c) {
      uint8_t& v = roads[cellIndex(Point{c, r})];
      if (v == 0) continue;
      // One bit per neighbouring road: 1 above, 2 right, 4 below, 8 left. A cell of value 1 with
      // roads above and to the right gets shape 3 and style 0, so it is stored as 4 and drawn as
      // frame 3.
      int32_t shape = (isRoad(c, r - 1) ? 1 : 0) | (isRoad(c + 1, r) ? 2 : 0) |
                      (isRoad(c, r + 1) ? 4 : 0) | (isRoad(c - 1, r) ? 8 : 0);
      // The top style would pass the byte; keep it one below.
      int32_t style = std::min((v - 1) / 16, 14);
      // Style 14 with all four neighbours gives 14 * 16 + 15 + 1 = 240, while style 15 would give
      // 256.
      v = static_cast<uint8_t>(style * 16 + shape + 1);
    }
  }
}

void Level::start() {
  state = kStatePlaying;
  camera.clamp = true;
  camera.setPosition(camera.initialPosition.x, camera.initialPosition.y);
  refreshFog();
  rebuildNavigation();
  sortObjects();
  sortUnits();
  stockChanged = true;
}

void Level::finish() {
  // The state changes first: in the next update, releaseFadedDrops reads it to let go of drops
  // that are not frozen without waiting for their fade.
  state = kStateFinished;
  pendingActions.clear();
  for (LevelDrop* drop : drops_)
    if (!drop->frozen) collectDrop(drop);
}

int32_t Level::queryValue() { return 0; }

// --- Per-frame passes -------------------------------------------------------

void Level::update(float dt, const Point& pointer) {
  // This pass moves pictures, fog and drops and reads the pointer; units and orders advance in
  // updateWorld, which has to be called separately.
  for (Background& b : backgrounds)
    if (b.sprite) b.sprite->update(dt);
  if (water) water->update(dt);
  scrollFog(dt);
  for (LevelObject* object : objects_) object->update(dt);
  for (LevelDrop* drop : drops_) drop->update(dt);
  // Comes after the drops' own update, so a drop whose fade ended in this frame goes at once, and
  // before handlePointer, so the pointer no longer finds it.
  releaseFadedDrops();
  takeCooldown -= dt;
  handlePointer(dt, pointer);
}

void Level::releaseFadedDrops() {
  // Drops that stay are moved to the front in their old order and the tail is cut off, which
  // handles several removals in one pass.
  size_t kept = 0;
  for (LevelDrop* drop : drops_) {
    bool faded = drop->taken && drop->alpha <= kFadedAlpha;
    if (faded || (state == kStateFinished && !drop->frozen)) {
      // A collected drop counts even when the finished level lets it go early.
      if (drop->taken) creditDrop(*drop);
      drop->release();
    } else {
      drops_[kept++] = drop;
    }
  }
  drops_.resize(kept);
}

void Level::creditDrop(const LevelDrop& drop) {
  // A drop without an amount leaves the stock unmarked, so nothing is told that it changed.
  if (drop.resource.amount == 0) return;
  stock.add(drop.resource, true);
  stockChanged = true;
}

void Level::updateWorld(float dt) {
  for (LevelUnit* unit : units_) unit->update(dt);
  // At most one dead unit leaves per call: the break ends the loop right after the erase has
  // shifted the list, and further dead units follow in later calls.
  for (size_t i = 0; i < units_.size(); ++i) {
    if (units_[i]->isAlive()) continue;
    LevelUnit* gone = units_[i];
    units_.erase(units_.begin() + static_cast<std::ptrdiff_t>(i));
    gone->release();
    break;
  }
  if (!pendingActions.empty()) assignPendingActions();
  // Units have moved, so their order is restored for drawMainLayer, which relies on it.
  sortUnits();
  for (LevelObject* object : objects_) object->tick(dt);
  for (LevelObject* object : objects_) {
    if (LevelDrop* drop = object->spawnNextDrop()) {
      addDrop(drop);
      // addDrop has taken a reference for the list, so the one received with the new drop is given
      // back. An object yields at most one drop per call.
      drop->release();
    }
  }
  // Attachments are taken before marked objects go, so an object about to be removed still hands
  // its unit over to the level.
  takeAttachments();
  removeMarkedObjects();
  updateCustomers(dt);
}

void Level::assignPendingActions() {
  std::vector<Point> cells;
  std::vector<LevelUnit*> free;
  // The index moves on only when an entry stays; an erase brings the next entry to the same place.
  // Entries that cannot be assigned now, such as those of unreachable objects, wait for a later
  // call.
  for (size_t i = 0; i < pendingActions.size();) {
    ActionTarget target = pendingActions[i];
    if (!target.object || target.object->unreachable) {
      ++i;
      continue;
    }
    cells.clear();
    free.clear();
    // The free units are gathered anew for each action, as the one before may have taken one. Both
    // lists are filled together, so an index from findPath into cells also names the unit in free.
    for (LevelUnit* unit : units_) {
      if (!unit->isFree()) continue;
      free.push_back(unit);
      cells.push_back(unit->cell);
    }
    // With no free unit left, none of the remaining entries could be assigned either.
    if (free.empty()) return;
    size_t k = findPath(cells, target.object, static_cast<uint32_t>(target.action), target.point,
                        nullptr, nullptr);
    // findPath answers with the number of starts when no unit can get there, so the range test
    // must come before the access. A unit that refuses the job also leaves the entry waiting.
    if (k < free.size() && free[k]->assignJob(target)) {
      pendingActions.erase(pendingActions.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

void Level::takeAttachments() {
  bool added = false;
  for (LevelObject* object : objects_) {
    // An attachment passes to the level here: a unit joins the list and its received reference is
    // released; anything else is deleted.
    LevelObject::Attachment* attachment = object->takeAttachment();
    if (!attachment) continue;
    auto* unit = dynamic_cast<LevelUnit*>(attachment);
    if (!unit) {
      kavrion::log("%s: the object at (%d, %d) held an attachment that is no unit; deleted",
                   "kavrion::game::strategy::Level::updateWorld", object->cell.x, object->cell.y);
      delete attachment;
      continue;
    }
    addUnit(unit);
    unit->release();
    added = true;
  }
  if (added) sortUnits();
}

void Level::removeMarkedObjects() {
  bool removed = false;
  for (size_t i = 0; i < objects_.size();) {
    LevelObject* object = objects_[i];
    // Removal waits until both pending resource lists are empty, so amounts still being worked off
    // are not lost with the object.
    if (!object->markedForRemoval || !isResourceListEmpty(object->pendingSpend) ||
        !isResourceListEmpty(object->pendingGain)) {
      ++i;
      continue;
    }
    // Queued orders and the selection are cleared before the release, as they would otherwise keep
    // a pointer to an object that may be gone.
    pendingActions.erase(
        std::remove_if(pendingActions.begin(), pendingActions.end(),
                       [object](const ActionTarget& t) { return t.object == object; }),
        pendingActions.end());
    if (selectedObject == object) {
      selectedObject = nullptr;
      selectedActions = 0;
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
    object->release();
    removed = true;
  }
  if (!removed) return;
  sortObjects();
  // Once for all removals: the cells the objects blocked open up, and other objects may have
  // become reachable through them.
  rebuildNavigation();
}

void Level::updateCustomers(float dt) {
  for (size_t i = 0; i < customers_.size();) {
    LevelCustomer* customer = customers_[i];
    customer->update(dt, *this);
    // The drop is fetched before the test for removal, so a customer leaving in this call can
    // still give one.
    if (LevelDrop* drop = customer->spawnNextDrop()) {
      addDrop(drop);
      drop->release();
    }
    if (customer->removeWhenEmpty && customer->isEmpty()) {
      customers_.erase(customers_.begin() + static_cast<std::ptrdiff_t>(i));
      delete customer;
      continue;
    }
    ++i;
  }
}

// --- Pointer and orders -----------------------------------------------------

void Level::handlePointer(float dt, const Point& point) {
  if (state != kStateLoading && state != kStatePlaying) return;
  Point origin = camera.getViewOrigin();
  // The pointer comes in view coordinates and is moved into the level: (100, 50) with a view
  // origin of (300, 200) means (400, 250).
  Point p{point.x + origin.x, point.y + origin.y};
  LevelObject* buttonObject = nullptr;
  // The loop does not stop at a hit, so each button gets its update in every frame; if several
  // report one, the last in the list wins.
  for (LevelObject* object : objects_) {
    if (object->actionButton && object->actionButton->update(dt, p)) buttonObject = object;
  }
  // A button hit goes to its own object, even when another object lies under the pointer.
  LevelObject* hovered = buttonObject ? buttonObject : objectAt(p);
  LevelDrop* drop = dropAt(p);
  // Hovering is enough to collect a drop. The cooldown spaces the takes, so a sweep over a heap
  // picks the drops up one by one.
  if (drop) {
    drop->highlightRequest = true;
    if (takeCooldown <= 0.0f) {
      takeCooldown = kTakeCooldown;
      collectDrop(drop);
    }
  }
  constexpr uint32_t kLeftRelease = input::mouse::kReleased;  // button 0
  constexpr uint32_t kPadAPress = input::gamepad::kButtonA | input::gamepad::kButtonPressed;
  bool released = input::mouse::hasEvent(kLeftRelease);
  bool pressed = input::gamepad::hasEvent(kPadAPress);
  // The events are taken out of their queues even when nothing lies under the pointer, so code
  // that asks later in the frame does not see them again.
  if (released) input::mouse::takeEvent(kLeftRelease);
  if (pressed) input::gamepad::takeEvent(kPadAPress);
  if (buttonObject || released || pressed) {
    onObjectClicked(hovered);
  } else if (!drop) {
    // The selection follows the pointer only in frames without a click and without a drop under
    // it; over a drop the former selection stays.
    selectedObject = hovered;
    selectedActions = hovered ? affordableActions(hovered) : 0;
  }
}

void Level::collectDrop(LevelDrop* drop) {
  LevelDropVolumeShower* shower = getDropVolumeShower();
  // The shower may take charge of the drop. If there is none or it declines, the drop is marked as
  // taken, and releaseFadedDrops credits it once its alpha has run out.
  if (!shower || !shower->show(drop)) drop->taken = true;
}

LevelObject* Level::objectAt(const Point& point) {
  // From the back of the list, because later objects are drawn over earlier ones. Bound polygons
  // are tried for every object before the grid cells are, so a tall picture wins over the ground
  // cell behind it.
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
    if ((*it)->boundPolygon && (*it)->boundPolygon->contains(point)) return *it;
  Point c;
  if (!gridCellAt(point, c)) return nullptr;
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    const LevelObject* o = *it;
    // A footprint reaches from the object's cell towards smaller columns and rows, so the offset
    // is object minus cell: for an object at (5, 7), cell (4, 6) is offset (1, 1).
    if (o->occupiesCell(Point{o->cell.x - c.x, o->cell.y - c.y})) return *it;
  }
  return nullptr;
}

LevelDrop* Level::dropAt(const Point& point) {
  for (auto it = drops_.rbegin(); it != drops_.rend(); ++it) {
    LevelDrop* d = *it;
    // Taken drops are passed over while they fade, so they are not collected twice and do not hide
    // one beneath them.
    if (!d->frozen && !d->taken && d->sprite && d->sprite->hitTest(point)) return d;
  }
  return nullptr;
}

void Level::onObjectClicked(LevelObject* object) {
  if (!object || object->decoration || object->unreachable || units_.empty()) return;
  // A click on an object with orders queued or being carried out cancels them instead of adding
  // more.
  if (isObjectBusy(object)) {
    cancelObjectAction(object);
    return;
  }
  // Actions that need no workers count here, so that their refusal is reported.
  uint32_t affordable = affordableActions(object, false);
  if (object->actionButton) {
    uint32_t action = object->actionButton->action;
    // Every bit of the button's action must be affordable, and a button with no action starts
    // nothing.
    if (action != 0 && (action & affordable) == action) startObjectAction(object, action);
  } else if (affordable == kActionDefault) {
    // Without a button the default action starts only when it is the sole affordable one; with a
    // choice of several, a plain click does nothing.
    startObjectAction(object, kActionDefault);
  }
}

bool Level::isObjectBusy(LevelObject* object) const {
  for (const ActionTarget& t : pendingActions)
    if (t.object == object) return true;
  for (const LevelUnit* unit : units_)
    if (unit->job.object == object) return true;
  return false;
}

void Level::cancelObjectAction(LevelObject* object) {
  pendingActions.erase(
      std::remove_if(pendingActions.begin(), pendingActions.end(),
                     [object](const ActionTarget& t) { return t.object == object; }),
      pendingActions.end());
  if (object->running) {
    // The cost comes back only while no progress has been made; after that, cancelling forfeits
    // it.
    if (object->progress <= 0.0f && object->runningCost) addResources(object->runningCost->cost);
    object->stopAction();
  }
  for (LevelUnit* unit : units_)
    if (unit->job.object == object) unit->dropJob();
}

int32_t Level::countAvailableUnits() {
  int32_t n = 0;
  for (LevelUnit* unit : units_)
    if (unit->isAvailable()) ++n;
  return n;
}

uint32_t Level::affordableActions(LevelObject* object, bool needWorkers) {
  uint32_t shown = object->getShownActions();
  int32_t available = countAvailableUnits();
  uint32_t result = 0;
  // Shifting the highest bit out gives 0, and the first test ends the loop there even if
  // kActionAll holds that bit.
  for (uint32_t bit = 1; bit != 0 && bit <= kActionAll; bit <<= 1) {
    if (!(shown & bit)) continue;
    const ActionCost* cost = object->getActionCost(bit);
    // Each action is measured against the whole stock by itself: with 10 in stock, two actions
    // costing 8 are both reported, though only one of them can be paid.
    if (!cost || !stock.covers(cost->cost) || cost->workers > available) continue;
    if (needWorkers && cost->workers < 1) continue;
    result |= bit;
  }
  return result;
}

bool Level::startObjectAction(LevelObject* object, uint32_t action) {
  const ActionCost* cost = object->getActionCost(action);
  if (!cost) return false;
  // Only units finish an action: one that none works on would run for ever.
  if (cost->workers < 1) {
    kavrion::log("%s: action %u of the object at (%d, %d) needs %d workers; it is not ordered",
                 "kavrion::game::strategy::Level::startObjectAction", action, object->cell.x,
                 object->cell.y, cost->workers);
    return false;
  }
  // The n-th worker takes the n-th priority (from 1) that has a free point.
  std::vector<int32_t> priorities;
  for (const ActionPoint& p : object->getActionPoints(action)) {
    if (p.priority >= 1 && isPassable(p.cell)) priorities.push_back(p.priority);
  }
  std::sort(priorities.begin(), priorities.end());
  priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
  size_t workers = static_cast<size_t>(cost->workers);
  // Refuses before anything is paid. With passable points of priorities 3, 1 and 1, the list is 1,
  // 3: two workers fit and get 1 and 3, while a third would have no point.
  if (priorities.size() < workers) return false;
  // The stock is not tested again here; callers are expected to have asked affordableActions, as
  // onObjectClicked does.
  stock.subtractList(cost->cost);
  stockChanged = true;
  object->startAction(action);
  // One entry per worker; assignPendingActions hands them to free units in the next updateWorld.
  for (size_t n = 0; n < workers; ++n)
    pendingActions.emplace_back(object, static_cast<int32_t>(action), priorities[n]);
  return true;
}

// --- Navigation -------------------------------------------------------------

float Level::speedFactorAt(const Point& cell) const {
  if (!isInsideGrid(cell)) return 1.0f;
  uint8_t v = terrain[cellIndex(cell)];
  // Terrain without an entry in the table runs at normal speed, as do cells outside the grid.
  if (v == 0 || v > speedFactors_.size()) return 1.0f;
  return speedFactors_[v - 1];
}

// Answers from the grid of the last rebuildNavigation, so changes to objects or navigation show
// only after the next one.
bool Level::isPassable(const Point& cell) const {
  return isInsideGrid(cell) && pathGrid_[cellIndex(cell)].cost != 0;
}

bool Level::isFogged(const Point& cell) const {
  return isInsideGrid(cell) && fogged[cellIndex(cell)];
}

bool Level::hasFreePoint(LevelObject* object, uint32_t action, int32_t priority) {
  for (const ActionPoint& p : object->getActionPoints(action))
    if ((priority == 0 || p.priority == priority) && isPassable(p.cell)) return true;
  return false;
}

// Blocked cells get a mark of their own, which keeps runWave out of them: it enters only cells
// that are unreached or marked as goals.
void Level::clearPathDistances(std::vector<PathCell>& grid) const {
  for (PathCell& c : grid) c.distance = c.cost == 0 ? kImpassable : kUnreached;
}

void Level::rebuildNavigation() {
  // Only digit 1 blocks. Terrain digits cost the same as open ground here, so speed factors do not
  // influence the choice of path.
  for (int32_t i = 0; i < kLevelCellCount; ++i)
    pathGrid_[i].cost = navigation[i] == 1 ? 0 : kPlainCost;
  for (LevelObject* object : objects_) {
    if (object->level != this) {
      object->level = this;
      object->onAttachToLevel();
    }
    // Colliders override the navigation table: a walkable one opens even a blocked cell, as a
    // bridge would. Where footprints overlap, the later object in the list decides.
    if (!object->collider) continue;
    int32_t cost = object->walkable ? kPlainCost : 0;
    // Only the footprint cells that land inside the grid: (column - j, row - k).
    int32_t j0 = std::max(0, object->cell.x - (kLevelColumns - 1));
    // For an object in column 1 with a footprint 4 wide, j runs from 0 to min(3, 1) = 1 and
    // touches columns 1 and 0; columns -1 and -2 are left out.
    int32_t j1 = std::min(object->footprint.x - 1, object->cell.x);
    int32_t k0 = std::max(0, object->cell.y - (kLevelRows - 1));
    int32_t k1 = std::min(object->footprint.y - 1, object->cell.y);
    for (int32_t k = k0; k <= k1; ++k) {
      for (int32_t j = j0; j <= j1; ++j) {
        if (object->isFootprintCell(Point{j, k}))
          pathGrid_[cellIndex(Point{object->cell.x - j, object->cell.y - k})].cost = cost;
      }
    }
  }
  clearPathDistances(pathGrid_);
  markReachability();
  markFog();
}

void Level::markReachability() {
  // Works on a copy, so the distances in pathGrid_ stay cleared.
  std::vector<PathCell> grid = pathGrid_;
  bool any = false;
  for (const LevelUnit* unit : units_) {
    if (!isPassable(unit->cell)) continue;
    grid[cellIndex(unit->cell)].distance = 1;
    any = true;
  }
  // All units start one common wave with no goal in it, so it floods whatever at least one of them
  // can reach. If no unit stands on a passable cell, every object that is not decoration ends up
  // unreachable.
  if (any) runWave(grid, nullptr);
  for (LevelObject* object : objects_) {
    if (object->decoration) continue;
    bool reachable = false;
    for (const ActionPoint& p : object->getActionPoints(kActionAll)) {
      if (!isInsideGrid(p.cell)) continue;
      const PathCell& c = grid[cellIndex(p.cell)];
      if (c.cost != 0 && c.distance != kUnreached) reachable = true;
    }
    object->unreachable = !reachable;
  }
}

void Level::markFog() {
  for (LevelObject* object : objects_) {
    bool inFog = isFogged(object->cell);
    for (const ActionPoint& p : object->getActionPoints(kActionAll))
      inFog = inFog || isFogged(p.cell);
    object->inFog = inFog;
  }
}

// The grid must come prepared: starts with a small positive distance, goals with kGoalMarker, the
// rest cleared. Each entered cell gets the distance of the cell it came from plus its own cost.
// Without goal markers the whole reachable area is filled and the answer is false.
bool Level::runWave(std::vector<PathCell>& grid, int32_t* goal) const {
  // Every pass handles the cells at the current distance in index order; passes
  // without such cells change nothing, so the wave jumps over them.
  std::map<int32_t, std::vector<int32_t>> fronts;
  for (int32_t i = 0; i < kLevelCellCount; ++i) {
    int32_t d = grid[i].distance;
    if (d > 0 && d < kGoalMarker) fronts[d].push_back(i);
  }
  while (!fronts.empty()) {
    auto first = fronts.begin();
    int32_t w = first->first;
    std::vector<int32_t> cells = std::move(first->second);
    fronts.erase(first);
    // Cells were added in the order they were found; sorting by index makes the result among equal
    // distances independent of that.
    std::sort(cells.begin(), cells.end());
    int32_t found = -1;
    for (int32_t i : cells) {
      int32_t c = i % kLevelColumns, r = i / kLevelColumns;
      const Point links[4] = {{c, r - 1}, {c + 1, r}, {c, r + 1}, {c - 1, r}};
      for (const Point& n : links) {
        if (!isInsideGrid(n)) continue;
        int32_t ni = cellIndex(n);
        PathCell& cell = grid[ni];
        if (cell.distance == kGoalMarker) {
          cell.distance = w + cell.cost;
          // The pass is finished before the search stops, so among goals reached at the same
          // distance the last one found wins.
          found = ni;
        } else if (cell.distance == kUnreached) {
          cell.distance = w + cell.cost;
          fronts[cell.distance].push_back(ni);
        }
      }
    }
    if (found >= 0) {
      if (goal) *goal = found;
      return true;
    }
  }
  return false;
}

// Returns the index of the start from which the goal is reached, or starts.size() when there is
// none. The path is listed backwards, from the goal to the cell next to the start; the start
// itself is left out unless it already is the goal.
size_t Level::findPath(const std::vector<Point>& starts, LevelObject* object, uint32_t action,
                       int32_t priority, std::vector<Point>* path, const ActionPoint** reached) {
  if (path) path->clear();
  if (starts.empty() || !object) return starts.size();
  std::vector<const ActionPoint*> points;
  for (const ActionPoint& p : object->getActionPoints(action))
    if ((priority == 0 || p.priority == priority) && isInsideGrid(p.cell)) points.push_back(&p);
  // A start that already stands on a fitting point needs no search. This has to be settled first,
  // as such a cell carries the start's distance 1 below and could not be marked as a goal.
  for (const ActionPoint* p : points) {
    for (size_t s = 0; s < starts.size(); ++s) {
      if (starts[s] != p->cell || !isPassable(p->cell)) continue;
      if (path) path->push_back(starts[s]);
      if (reached) *reached = p;
      return s;
    }
  }
  std::vector<PathCell> grid = pathGrid_;
  clearPathDistances(grid);
  bool anyStart = false, anyGoal = false;
  for (const Point& s : starts) {
    if (!isPassable(s)) continue;
    grid[cellIndex(s)].distance = 1;
    anyStart = true;
  }
  for (const ActionPoint* p : points) {
    PathCell& c = grid[cellIndex(p->cell)];
    if (c.cost == 0 || c.distance == 1) continue;
    c.distance = kGoalMarker;
    anyGoal = true;
  }
  int32_t g = -1;
  if (!anyStart || !anyGoal || !runWave(grid, &g)) return starts.size();
  Point goalCell{g % kLevelColumns, g / kLevelColumns};
  if (reached) {
    for (const ActionPoint* p : points) {
      if (p->cell != goalCell) continue;
      *reached = p;
      break;
    }
  }
  // Walks back from the goal, each time to the neighbour with the greatest fall in distance; ties
  // go to the order up, right, down, left. Distances fall strictly, so the walk cannot circle.
  while (true) {
    Point at{g % kLevelColumns, g / kLevelColumns};
    for (size_t s = 0; s < starts.size(); ++s)
      if (starts[s] == at) return s;
    if (path) path->push_back(at);
    int32_t best = -1, bestDrop = 0;
    const Point links[4] = {{at.x, at.y - 1}, {at.x + 1, at.y}, {at.x, at.y + 1}, {at.x - 1, at.y}};
    for (const Point& n : links) {
      if (!isInsideGrid(n)) continue;
      int32_t d = grid[cellIndex(n)].distance;
      // Blocked cells and goals not reached fall to the second test, which needs their marks to be
      // no smaller than a real distance.
      if (d == kUnreached || d >= grid[g].distance) continue;
      if (grid[g].distance - d > bestDrop) {
        bestDrop = grid[g].distance - d;
        best = cellIndex(n);
      }
    }
    if (best < 0) return 0;
    g = best;
  }
}

// --- Fog --------------------------------------------------------------------

void Level::buildFog() {
  releaseFog();
  // A mesh with kColumns vertices across spans one step fewer, and neighbouring tiles share the
  // vertices on their edge; that is why the lattice has one vertex more than tiles times steps.
  constexpr int32_t kTileColumns = static_cast<int32_t>(video::GridMesh::kColumns) - 1;
  constexpr int32_t kTileRows = static_cast<int32_t>(video::GridMesh::kRows) - 1;
  // Rounds up so the fog covers the far edge: were the lattice step 50, a width of 101 would need
  // 3 steps.
  int32_t latticeColumns = (size.x + kFogLattice - 1) / kFogLattice;
  int32_t latticeRows = (size.y + kFogLattice - 1) / kFogLattice;
  int32_t tilesX = std::max(1, (latticeColumns + kTileColumns - 1) / kTileColumns);
  int32_t tilesY = std::max(1, (latticeRows + kTileRows - 1) / kTileRows);
  fogColumns_ = tilesX * kTileColumns + 1;
  fogRows_ = tilesY * kTileRows + 1;
  fogAlpha_.assign(static_cast<size_t>(fogColumns_) * fogRows_, 255);
  fogTilesX_ = tilesX;
  fogMesh_ = new video::GridMesh(video::TextureAtlas::load(kFogAtlas));
}

void Level::releaseFog() {
  delete fogMesh_;
  fogMesh_ = nullptr;
}

void Level::refreshFog() {
  std::fill(fogged.begin(), fogged.end(), true);
  std::vector<const LevelObject*> shapers;
  for (const LevelObject* object : objects_) {
    if (!object->fogFighter) continue;
    // Every fog fighter clears cells, but only the first kMaxFogShapers shape the drawn fog, which
    // bounds the work per vertex.
    if (shapers.size() < static_cast<size_t>(kMaxFogShapers)) shapers.push_back(object);
    CellRect r = object->getActiveAntiFogRect();
    int32_t left = std::max(r.left, 0), right = std::min(r.right, kLevelColumns - 1);
    int32_t top = std::max(r.top, 0), bottom = std::min(r.bottom, kLevelRows - 1);
    for (int32_t row = top; row <= bottom; ++row) {
      for (int32_t column = left; column <= right; ++column) {
        if (object->isCellInActiveAntiFog(Point{column, row}))
          fogged[cellIndex(Point{column, row})] = false;
      }
    }
  }
  for (int32_t i = 0; i < fogRows_; ++i) {
    for (int32_t j = 0; j < fogColumns_; ++j) {
      Vector2 f = gridFractionalCell(Point{j * kFogLattice, i * kFogLattice});
      float value = 1.0f;
      for (const LevelObject* s : shapers) {
        // Another shaper could only lower the value further, so a vertex that is almost clear is
        // left as it is.
        if (value <= 0.1f) break;
        float d = s->getActiveAntiFogDistance(f);
        if (std::isnan(d)) continue;  // a degenerate area counts as far
        // Turns distance into a soft edge: up to 0.7 the fog is fully clear, at 0.85 the value is
        // 0.15 * 3.4 = 0.51, an alpha of about 130, and from about 0.994 it is opaque.
        float t = (d - 0.7f) * 3.4f;
        t = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
        value = std::min(value, t);
      }
      fogAlpha_[static_cast<size_t>(i) * fogColumns_ + j] = static_cast<uint8_t>(value * 255.0f);
    }
  }
}

uint8_t Level::fogVertexAlpha(int32_t column, int32_t row) const {
  if (column < 0 || column >= fogColumns_ || row < 0 || row >= fogRows_) return 0;
  return fogAlpha_[static_cast<size_t>(row) * fogColumns_ + column];
}

void Level::scrollFog(float dt) {
  auto wrap = [](float v) {
    if (!std::isfinite(v)) return 0.0f;
    // Keeps the offset small, so the tiny step per frame is not lost to float rounding in a long
    // game: -1.005 becomes -0.005.
    v = std::fmod(v, 1.0f);  // into (-1, 1)
    return v;
  };
  fogOffset.x = wrap(fogOffset.x - 0.01f * dt);
  fogOffset.y = wrap(fogOffset.y);
}

void Level::drawFog() {
  video::IRender2D* renderer = video::getRenderer();
  if (!fogMesh_ || !renderer) return;
  constexpr uint32_t kColumns = video::GridMesh::kColumns, kRows = video::GridMesh::kRows;
  int32_t tilesY = (fogRows_ - 1) / static_cast<int32_t>(kRows - 1);
  for (int32_t ty = 0; ty < tilesY; ++ty) {
    for (int32_t tx = 0; tx < fogTilesX_; ++tx) {
      for (uint32_t i = 0; i < kRows; ++i) {
        for (uint32_t j = 0; j < kColumns; ++j) {
          // The last column of one tile is the first of the next, so both read the same alpha and
          // the fog has no jump in opacity at the edge.
          int32_t column = tx * static_cast<int32_t>(kColumns - 1) + static_cast<int32_t>(j);
          int32_t row = ty * static_cast<int32_t>(kRows - 1) + static_cast<int32_t>(i);
          fogMesh_->setVertexPosition(j, i, static_cast<float>(column * kFogLattice),
                                      static_cast<float>(row * kFogLattice), 0.0f);
          fogMesh_->setVertexColour(j, i,
                                    (uint32_t{fogVertexAlpha(column, row)} << 24) | 0xFFFFFFu);
          fogMesh_->setVertexTexCoord(j, i, fogOffset.x + j * 1.4f / kColumns,
                                      fogOffset.y + i * 2.0f / kRows);
        }
      }
      // One mesh serves all tiles and is filled anew for each, so the renderer must be done with
      // its vertices when this call returns.
      renderer->drawGridMesh(*fogMesh_);
    }
  }
}

// --- Drawing ----------------------------------------------------------------

void Level::drawObjects(int32_t layer) {
  for (LevelObject* object : objects_) object->drawIfVisible(layer);
}

void Level::drawRoads() {
  video::IRender2D* renderer = video::getRenderer();
  if (!roadSprite || !renderer) return;
  for (int32_t i = 0; i < kLevelCellCount; ++i) {
    if (roads[i] == 0) continue;
    Point p = gridCellPoint(Point{i % kLevelColumns, i / kLevelColumns});
    roadSprite->setFrame(roads[i] - 1u);
    roadSprite->positionX = p.x;
    roadSprite->positionY = p.y;
    renderer->drawSprite(*roadSprite);
  }
}

void Level::drawMainLayer() {
  // Merges two lists already sorted by rowOrder, so objects and units cover each other by row
  // without a common list. In the same cell the object is drawn first and the unit over it.
  size_t o = 0, u = 0;
  while (o < objects_.size() || u < units_.size()) {
    bool objectFirst = u == units_.size() ||
                       (o < objects_.size() && !rowOrder(units_[u]->cell, objects_[o]->cell));
    if (objectFirst) {
      objects_[o++]->drawIfVisible(kLayerMain);
    } else {
      units_[u++]->draw(0);
    }
  }
}

void Level::draw(uint32_t flags) {
  video::IRender2D* renderer = video::getRenderer();
  if (!renderer) return;
  Point origin = camera.getViewOrigin();
  renderer->setOffset(origin.x, origin.y);
  // The flags choose the passes, but their order is fixed from back to front, whatever the
  // combination.
  if (flags & kDrawBackground) {
    for (const Background& b : backgrounds)
      if (b.sprite) renderer->drawSprite(*b.sprite);
    if (water) water->draw();
  }
  if (flags & kDrawRoads) drawRoads();
  if (flags & kDrawObjectGround) drawObjects(kLayerGround);
  if (flags & kDrawObjectLayer1) drawObjects(kObjectLayerUnder);
  if (flags & kDrawShadows) {
    drawObjects(kLayerShadow);
    for (LevelUnit* unit : units_) unit->draw(1);
  }
  if (flags & kDrawMain) drawMainLayer();
  if (flags & kDrawFog) {
    drawObjects(kObjectLayerOver);
    drawFog();
  }
  if (flags & kDrawDrops) {
    for (LevelDrop* drop : drops_) drop->draw();
  }
  // Whatever is drawn afterwards starts from an offset of zero again instead of moving with the
  // camera.
  renderer->setOffset(0, 0);
}

}  // namespace kavrion::game::strategy
