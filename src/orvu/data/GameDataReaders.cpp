// orvu::GameData's element readers shared by the data files: type descriptors,
// frames and their outlines, action costs and points, resource lists, and the
// resource file itself.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "kavrion/core/Log.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/GameData.h"
#include "orvu/data/GameDataTables.h"

namespace orvu {
namespace {

using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::ActionPoint;
using kavrion::game::strategy::ResourceList;

// Turns XML elements into the small structures that the object and tuning readers fill their rows
// with, and builds the resource table with its name lookup. The object files use
// readTypeDescriptor, readObjectFrame, readActionCost and readActionPoint, while the tuning side
// has its own cost and point readers with other attribute names and defaults. Both cost readers
// pass their lists through readResourceList. An oversized side, a broken outline or a repeated
// resource name is reported, and reading goes on.
constexpr int32_t kMaxSide = 64;  // footprint cells per side
// readActionCost takes a time closer to zero than this as zero and does not divide by it.
constexpr float kZeroTime = 1.1920929e-7f;

// The limit also bounds the cell count: two accepted sides give at most 64 x 64 = 4096 cells. Both
// 0 and 64 pass, while -1 and 65 are reported and become 0.
int32_t readSide(const pugi::xml_node& element, const char* name) {
  int32_t side = DataValues::readInt(element, name, 0);
  if (side < 0 || side > kMaxSide) {
    DataValues::report("orvu::GameData::readTypeDescriptor", element,
                       "%s %d is outside 0..%d cells: read as 0", name, side, kMaxSide);
    return 0;
  }
  return side;
}

// Accepts a digit, or a minus sign directly followed by one; strtoll alone would also take a
// leading '+'. Looking at p[1] stays inside the text, because p[0] is then '-' and not the
// terminator.
bool isNumberStart(const char* p) {
  return (*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9');
}

}  // namespace

void readResourcesFile(const pugi::xml_document& document) {
  std::vector<ResourceType>& resources = GameDataTables::get().resources;
  // The lookup's keys are views of the names held by these rows, so the rows must not move once a
  // name is entered. With the table empty at the start, reserving for every element keeps the
  // vector from reallocating in the loop.
  resources.reserve(countChildren(document, "resource"));
  GameDataTables& tables = GameDataTables::get();
  for (pugi::xml_node element : document.children("resource")) {
    // Stops at the first element too many, so a longer file gives one report and not one per extra
    // element.
    if (resources.size() == GameData::kResourceKinds) {
      DataValues::report("orvu::GameData::load", element,
                         "resource past the game's %u kinds: not read", GameData::kResourceKinds);
      break;
    }
    resources.emplace_back();
    DataValues::readName(element, "name", resources.back().name);
    const TypeName& name = resources.back().name;
    // A nameless resource still takes up a row, and with it a kind number, but is not entered in
    // the lookup.
    if (name.isEmpty()) continue;
    // A kind is the row's index: the third element gets kind 2. emplace leaves an existing entry
    // alone, so a repeated name still leads to its first row, and the flag records that names no
    // longer identify rows.
    bool added = tables.resourceKinds
                     .emplace(std::string_view(name.c_str(), name.length()),
                              static_cast<int32_t>(resources.size() - 1))
                     .second;
    if (!added) {
      tables.resourceNamesUnique = false;
      DataValues::report("orvu::GameData::load", element,
                         "resource '%s' repeats an earlier name", name.c_str());
    }
  }
  if (resources.size() < GameData::kResourceKinds) {
    kavrion::log("%s: 'resources.xml' has %u resources; the game uses %u",
                 "orvu::GameData::load", static_cast<uint32_t>(resources.size()),
                 GameData::kResourceKinds);
  }
}

void GameData::readTypeDescriptor(const pugi::xml_node& element,
                                  ObjectTypeDescriptor& descriptor) {
  DataValues::readName(element, "name", descriptor.name);
  descriptor.width = readSide(element, "width");
  descriptor.height = readSide(element, "height");
  descriptor.sprite = DataValues::readPath(element, "sprite");
  descriptor.shadow = DataValues::readPath(element, "shadow");
  descriptor.ground = DataValues::readPath(element, "ground");
  pugi::xml_node ui = element.child("ui");
  descriptor.progressPoint = DataValues::readIntPair(ui, "progress");
  descriptor.livesPoint = DataValues::readIntPair(ui, "lives");
  descriptor.centralPoint = DataValues::readIntPair(ui, "central");
}

void GameData::readObjectFrame(const pugi::xml_node& element, ObjectFrame& frame) {
  frame.spriteFrame = DataValues::readUInt(element, "spriteframeindex", 0);
  frame.shadowFrame = DataValues::readUInt(element, "shadowframeindex", 0);
  frame.groundFrame = DataValues::readUInt(element, "groundframeindex", 0);
  pugi::xml_attribute outline = element.attribute("bound_polygon");
  // The outline is optional; without the attribute the frame's polygon and shift stay untouched.
  if (!outline) return;
  auto polygon = std::make_unique<kavrion::Polygon>();
  readBoundPolygon(element, outline.value(), *polygon);
  if (!polygon->isValid()) {
    DataValues::report("orvu::GameData::readObjectFrame", element,
                       "bound_polygon of %u points: a polygon needs three, none kept",
                       static_cast<uint32_t>(polygon->getPoints().size()));
    return;
  }
  // Set only after the outline has passed, so a rejected one leaves neither a shift nor a polygon
  // behind.
  frame.boundShift = DataValues::readIntPair(element, "bound_shift");
  frame.boundPolygon = std::move(polygon);
}

// Reads integers separated by whitespace, halves them and pairs them as x and y: "10 20 31 -5"
// gives the points (5, 10) and (15, -2), as integer division cuts towards zero. At the first bad
// token it stops but keeps the numbers before it; readObjectFrame then checks whether enough
// points remain.
void GameData::readBoundPolygon(const pugi::xml_node& element, const char* text,
                                kavrion::Polygon& polygon) {
  constexpr const char* kFunction = "orvu::GameData::readBoundPolygon";
  std::vector<kavrion::Point> points;
  std::vector<int32_t> numbers;
  const char* p = text;
  for (;;) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == 0) break;
    char* end = nullptr;
    long long value = isNumberStart(p) ? std::strtoll(p, &end, 10) : 0;
    int32_t number = 0;
    // end stays null when the token does not start a number. A number must also run up to
    // whitespace or the end of the text, so "12,34" is refused as a whole. On overflow strtoll
    // returns a long long limit, which the range test refuses as well.
    if (!end || (*end && !(*end == ' ' || (*end >= '\t' && *end <= '\r'))) ||
        value < INT32_MIN || value > INT32_MAX) {
      DataValues::report(kFunction, element, "bound_polygon: '%s' is no integer: read up to it",
                         p);
      break;
    }
    number = static_cast<int32_t>(value);
    numbers.push_back(number / 2);  // the files draw outlines at twice the game's scale
    p = end;
  }
  if (numbers.size() % 2 != 0) {
    DataValues::report(kFunction, element, "bound_polygon has %u numbers: the last y reads as 0",
                       static_cast<uint32_t>(numbers.size()));
    // Completes the last pair, so that numbers[i + 1] below stays in range: 5 numbers become 6,
    // giving three points.
    numbers.push_back(0);
  }
  for (size_t i = 0; i < numbers.size(); i += 2) points.push_back({numbers[i], numbers[i + 1]});
  polygon.setPoints(points);
}

// The speed is the inverse time divided among the units: time 4 with 2 units gives 0.25 / 2 =
// 0.125. A time of about zero counts as an inverse of 1. A null element returns false and leaves
// the cost untouched, unlike in readTuningCost.
bool GameData::readActionCost(const pugi::xml_node& element, ActionCost& cost) {
  if (!element) return false;
  float time = DataValues::readFloat(element, "time", 1.0f);
  float speed = std::fabs(time) < kZeroTime ? 1.0f : 1.0f / time;
  uint32_t units = DataValues::readUInt(element, "units", 1);
  cost.workers = static_cast<int32_t>(units);
  cost.speed = speed / static_cast<float>(units);
  readResourceList(element.child("cost"), cost.cost);
  readResourceList(element.child("drop"), cost.drop);
  return true;
}

void GameData::readActionPoint(const pugi::xml_node& element, ActionPoint& point) {
  // Each of the three pairs has two spellings, one attribute for both numbers or two separate
  // ones; the combined attribute wins when both are present.
  if (element.attribute("shift")) {
    point.shift = DataValues::readIntPair(element, "shift");
  } else {
    point.shift = {DataValues::readInt(element, "shiftx", 0),
                   DataValues::readInt(element, "shifty", 0)};
  }
  if (element.attribute("internalshift")) {
    point.inTileShift = DataValues::readFloatPair(element, "internalshift");
  } else {
    point.inTileShift = {DataValues::readFloat(element, "intileshiftx", 0.0f),
                         DataValues::readFloat(element, "intileshifty", 0.0f)};
  }
  if (element.attribute("direction")) {
    point.direction = DataValues::readIntPair(element, "direction");
  } else {
    point.direction = {DataValues::readInt(element, "directionx", 0),
                       DataValues::readInt(element, "directiony", 0)};
  }
  DataValues::readName(element, "animationname", point.animationName);
  point.priority = static_cast<int32_t>(DataValues::readUInt(element, "priority", 0));
  point.cell = {};
}

void GameData::readResourceList(const pugi::xml_node& element, ResourceList& list,
                                const char* except) {
  readAmounts(element, list, true, except);
}

// Time 4 with 2 units gives 1 / 8 = 0.125 as in readActionCost, but the yield comes from the
// income child instead of drop. The cost is reset first, so after a false return it holds the
// defaults and not its earlier content.
bool GameData::readTuningCost(const pugi::xml_node& element, ActionCost& cost) {
  cost = ActionCost();  // speed 0, 1 worker, empty lists
  if (!element) return false;
  uint32_t units = DataValues::readUInt(element, "units", 1);
  float time = DataValues::readFloat(element, "time", 1.0f);
  cost.workers = static_cast<int32_t>(units);
  cost.speed = 1.0f / (time * static_cast<float>(units));
  readResourceList(element.child("cost"), cost.cost);
  readResourceList(element.child("income"), cost.drop);
  return true;
}

ActionPoint GameData::readTuningPoint(const pugi::xml_node& element) {
  ActionPoint point;
  point.shift = DataValues::readIntPair(element, "shift");
  point.inTileShift = DataValues::readFloatPair(element, "internalshift");
  point.direction = DataValues::readIntPair(element, "direction");
  // Shifted up by one: a missing priority gives 1 and "2" gives 3, whereas readActionPoint stores
  // the number as read.
  point.priority = static_cast<int32_t>(DataValues::readUInt(element, "priority", 0)) + 1;
  return point;
}

}  // namespace orvu
