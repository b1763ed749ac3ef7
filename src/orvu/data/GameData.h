#pragma once
// The game's data tables, read once at start-up from the data package and kept
// until shutdown: the resource kinds ("resources.xml"), building types, grades
// and work points ("buildings.xml"), decorations, exchangers and obstacles
// ("decorations.xml", "exchangers.xml", "obstacles.xml"), and the tuning values
// ("settings.xml"). Rows are never added or removed between load and free, so
// pointers to them stay valid. The load also makes the game's level objects
// known to the engine: the factory callback, the cell-to-point function, the
// camera margins and the drop pacing. Main thread only.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Polygon.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/data/BuildingType.h"
#include "orvu/data/DataValues.h"
#include "orvu/data/ObjectTypes.h"
#include "orvu/data/Tuning.h"

namespace orvu {

class GameData {
 public:
  using ActionCost = kavrion::game::strategy::ActionCost;
  using ActionPoint = kavrion::game::strategy::ActionPoint;
  using ActionPoints = std::vector<ActionPoint>;
  using ResourceList = kavrion::game::strategy::ResourceList;

  // The resource kinds the game uses: the rows of "resources.xml", quest items
  // 43-63 included; kind 64 means none, so rows past it are not read.
  static constexpr uint32_t kResourceKinds = 64;
  // Building rows 0-5: a construction place's build bits count the rows.
  static constexpr uint32_t kOrderedBuildings = 6;
  static const char* const kBuildingOrder[kOrderedBuildings];

  GameData() = delete;

  // Frees what an earlier load read, then reads the five object files in the
  // order resources, buildings, decorations, exchangers, obstacles (the first
  // file that cannot be opened ends that chain: it and the files after it are
  // not read) and the tuning file in any case; sets the level camera's margins
  // to 0 and installs the factory callback and the cell-to-point function. True
  // when all six files were read without an XML error and the tuning file was
  // complete. Problems in the data are reported, file and line first, and read as
  // usable values.
  static bool load();
  // Frees every table and resets the tuning values to their built-in values.
  static void free();

  // Resources. A kind is a row of the resource table.
  // The first resource of that exact name; 0 (the first kind) for none or an
  // unknown name.
  static int32_t resourceKind(const char* name);
  // Null for a kind outside the table.
  static const ResourceType* resourceAt(int32_t kind);
  static uint32_t resourceCount();
  // Empties the list, then adds (kind, amount) for each resource, in kind order,
  // whose name is an attribute of the element with a non-zero signed integer:
  // sorted by kind, no zero amounts. Nothing more for a null element.
  static void readResourceAmounts(const pugi::xml_node& element, ResourceList& list);
  // Appends an attribute named after the resource, in decimal, for every entry
  // above 0, in list order; a kind outside the table is reported and skipped.
  static void writeResourceAmounts(const ResourceList& list, pugi::xml_node element);

  // Buildings. Names compare exactly; an empty name is never found.
  static const BuildingType* findBuildingType(const char* name);
  // Null for an index outside the table.
  static const BuildingType* buildingTypeAt(uint32_t index);
  static uint32_t buildingTypeCount();
  // The gameplay of the first grade row with that name and grade, or null.
  static const BuildingGameplay* findBuildingGrade(const char* name, uint32_t grade);
  static const ActionPoints* findBuildingActionPoints(const char* name);

  // Obstacles, exchangers, decorations.
  static const ObstacleType* findObstacleType(const char* name);
  // The cost of the step-th (from 1) default action of that obstacle, or null.
  static const ActionCost* findObstacleStepAction(const char* name, uint32_t step);
  // The subtype's own points, else the type's default points, else null.
  static const ActionPoints* findObstacleActionPoints(const char* name, int32_t subtype);
  static const ExchangerType* findExchangerType(const char* name);
  // The cost of the exchanger's first default action, or null.
  static const ActionCost* findExchangerAction(const char* name);
  static const ActionPoints* findExchangerActionPoints(const char* name, int32_t subtype);
  static const DecorationType* findDecorationType(const char* name);

  // The tuning values (built in until loadTuning reads "settings.xml").
  static const Tuning& tuning();
  // Reads "settings.xml" section by section: a missing required element stops
  // the reading, and what comes after keeps its built-in value. True when every
  // required element was present. Sets the engine's drop pacing.
  static bool loadTuning();

  // The engine's level-object factory callback: a new object of the class its
  // element's name (the category) and "type" select, which reads its own
  // attributes; null for an unknown category. Names compare exactly.
  static kavrion::game::strategy::LevelObject* createLevelObjectFromXml(
      const pugi::xml_node& element);
  // The same from names alone, at the cell (the construction place builds with
  // it); the caller owns the object. A "particles" decoration is a plain one.
  static kavrion::game::strategy::LevelObject* createLevelObject(const char* category,
                                                                 const char* type,
                                                                 const kavrion::Point& cell);

  // The element readers of the data files (level objects read their own
  // elements with them too).
  static void readTypeDescriptor(const pugi::xml_node& element, ObjectTypeDescriptor& descriptor);
  // The three frame indices; a valid "bound_polygon" with its "bound_shift".
  static void readObjectFrame(const pugi::xml_node& element, ObjectFrame& frame);
  // Decimal x and y pairs at twice the game's scale, halved toward zero; a
  // missing last y reads as 0; reading stops at a text that is no number.
  static void readBoundPolygon(const pugi::xml_node& element, const char* text,
                               kavrion::Polygon& polygon);
  // "time" (1) and "units" (1) give speed 1 / (time x units), 1 / units while
  // the time is within 1.1920929e-7 of 0; workers = units; the children "cost"
  // and "drop". False for a null element, which leaves the cost untouched.
  static bool readActionCost(const pugi::xml_node& element, ActionCost& cost);
  // The same, under the name the level objects know it by.
  static bool readActionRecord(const pugi::xml_node& element, ActionCost& cost) {
    return readActionCost(element, cost);
  }
  static void readActionPoint(const pugi::xml_node& element, ActionPoint& point);
  // As readResourceAmounts; a data-file attribute that names no resource is
  // reported (except the one named except).
  static void readResourceList(const pugi::xml_node& element, ResourceList& list,
                               const char* except = nullptr);
  // A tuning cost: reset to speed 0, 1 worker, empty lists; then speed
  // 1 / (time x units), the children "cost" and "income" (into the drop list).
  // False for a null element.
  static bool readTuningCost(const pugi::xml_node& element, ActionCost& cost);
  // Appends the element's "point" children while the list has room (further ones
  // are reported); a point's priority is stored one higher than written.
  template <uint32_t N>
  static void readPoints(const pugi::xml_node& element, PointList<N>& list) {
    for (pugi::xml_node child = element.child("point"); child;
         child = child.next_sibling("point")) {
      if (list.isFull()) {
        DataValues::report("orvu::GameData::readPoints", child,
                           "beyond the list's %u points: ignored", N);
        return;
      }
      list.add(readTuningPoint(child));
    }
  }

 private:
  static ActionPoint readTuningPoint(const pugi::xml_node& element);
  static void readAmounts(const pugi::xml_node& element, ResourceList& list, bool reportUnknown,
                          const char* except);
};

}  // namespace orvu
