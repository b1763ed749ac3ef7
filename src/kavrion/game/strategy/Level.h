#pragma once
// The engine's own complete strategy level: a grid of 103 x 123 cells with roads
// and navigation, background pictures, water caustics and a fog layer, the level
// objects, units and customers, the drops, a resource stock and the queue of
// pending actions, loaded from an XML level file in steps and saved to one.
//
// Nothing game-specific: the user hands the level the terrain speed table. While
// a level lives, the level objects' cell-to-point function is the level's grid
// (the constructor installs it, the destructor puts the previous one back). The
// level holds one reference on each object, unit and drop it keeps. Main thread
// only; needs a started video facade for its fog and pictures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionTarget.h"
#include "kavrion/game/strategy/LevelCamera.h"
#include "kavrion/game/strategy/LevelGrid.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::video {
class GridMesh;
class Sprite;
}  // namespace kavrion::video

namespace kavrion::game::strategy {

class LevelCustomer;
class LevelDrop;
class LevelUnit;
class WaterCaustics;

// What draw(flags) draws, in this order.
enum LevelDrawFlags : uint32_t {
  kDrawBackground = 1,    // background sprites and water
  kDrawRoads = 2,         // road cells
  kDrawObjectGround = 4,  // objects' layer 2
  kDrawObjectLayer1 = 8,  // objects' layer 1 (a layer of derived objects)
  kDrawShadows = 16,      // objects' layer 4 and the units' shadows
  kDrawMain = 32,         // objects' layer 8 and units, cell by cell in row-major order
  kDrawFog = 64,          // objects' layer 32 (derived objects), then the fog
  kDrawDrops = 128,
  kDrawAll = 255,
};

class Level {
 public:
  enum State : int32_t { kStateLoading = 0, kStatePlaying = 1, kStateFinished = 2 };

  static constexpr int32_t kMaxBackgrounds = 4;
  static constexpr int32_t kMaxLevelSide = 16384;  // pixels
  static constexpr int32_t kPlainCost = 10;
  static constexpr int32_t kFogLattice = 24;     // pixels between fog vertices
  static constexpr int32_t kMaxFogShapers = 16;  // fighters that thin the fog
  static constexpr float kTakeCooldown = 0.1f;
  static constexpr const char* kFogAtlas = "levels/fog";
  // Object layers of derived objects that the base layers do not name.
  static constexpr int32_t kObjectLayerUnder = 1;
  static constexpr int32_t kObjectLayerOver = 32;

  // Wave distances of the path search.
  static constexpr int32_t kUnreached = 0;
  static constexpr int32_t kGoalMarker = 0x7FFFFFFE;
  static constexpr int32_t kImpassable = 0x7FFFFFFF;

  struct PathCell {
    int32_t cost = 0;  // added when the wave enters the cell; 0 = impassable
    int32_t distance = kUnreached;
  };

  // speedFactors: the terrain factors that cell bytes 1..count select (copied).
  Level(const float* speedFactors, uint32_t count);
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  // Releases everything it holds; puts the previous cell-to-point function back.
  virtual ~Level();
  // Runs loadByIterations until the progress reaches 1; false when a step fails.
  virtual bool load(const char* file);
  // Reads one section of the "level" element by the progress (0.1 to 0.9), which it
  // advances; false when the section is unusable (the level size).
  virtual bool loadStep(const pugi::xml_node& node, float& progress);
  // The first call reads and parses the file (progress 0.1), every later one
  // runs loadStep; the document is freed once the progress reaches 1 or a step
  // fails.
  virtual bool loadByIterations(const char* file, float& progress);
  // Called after the last step; nothing in the base.
  virtual void onLoaded();
  // Writes the level into the node, named "level".
  virtual bool saveXML(pugi::xml_node& node);
  // Starts play: camera back at its start, fog, navigation and order refreshed.
  virtual void start();
  // Updates the pictures, fog scroll, objects and drops, then the pointer (screen pixels).
  virtual void update(float dt, const Point& pointer);
  // Updates units, assignment, object ticks and drops, attachments, removals, customers.
  virtual void updateWorld(float dt);
  // Draws the LevelDrawFlags parts that flags names, at the camera's view origin.
  virtual void draw(uint32_t flags);
  // Add the resources to the stock.
  virtual void addResources(const ResourceList& list);
  virtual void addResource(const Resource& resource);
  // Keeps the drop (takes a reference; null: nothing).
  virtual void addDrop(LevelDrop* drop);
  // Sorts the objects, stable, by row, then column.
  virtual void sortObjects();
  // Works out every road cell's shape from its four neighbours (outside: no road).
  virtual void updateRoads();
  // Updates the customers and their drops; an empty one flagged remove-when-empty goes.
  virtual void updateCustomers(float dt);
  // Ends the level: no pending actions; every unfrozen drop goes to the shower.
  virtual void finish();
  // A hook for derived levels; the base answers 0.
  virtual int32_t queryValue();
  // Handles the screen point, moved into level pixels by the camera's view origin:
  // buttons, the object and the drop under it, clicks and drop collection
  // (loading and playing only).
  virtual void handlePointer(float dt, const Point& point);
  // Cancels a busy object's action or starts an affordable one.
  virtual void onObjectClicked(LevelObject* object);

  // Take a reference each (null: nothing).
  void addObject(LevelObject* object);
  void addUnit(LevelUnit* unit);
  // The level owns the customer from now on.
  void addCustomer(LevelCustomer* customer);

  // The wave from every start cell to the free action points of the object's
  // action (priority 0: all of them). The index of the start cell reached, or
  // starts.size() when none is; path (optional) receives the searched cells from
  // the goal back to the one next to the start, reached (optional) the point.
  size_t findPath(const std::vector<Point>& starts, LevelObject* object, uint32_t action,
                  int32_t priority, std::vector<Point>* path, const ActionPoint** reached);
  // Rebuilds the path grid from the cell tables and the objects' footprints, then
  // marks unreachable and fogged objects.
  void rebuildNavigation();
  // Fogs every cell, clears the fighters' cells and shapes the fog's vertices.
  void refreshFog();
  // The terrain factor of a cell (1 outside the grid, for byte 0 and past the
  // table).
  float speedFactorAt(const Point& cell) const;
  // Passable in the path grid (false outside).
  bool isPassable(const Point& cell) const;
  bool isFogged(const Point& cell) const;
  // The object's action point for the action and priority on a passable cell.
  bool hasFreePoint(LevelObject* object, uint32_t action, int32_t priority);
  // A pending target or a unit's job refers to the object.
  bool isObjectBusy(LevelObject* object) const;
  // The shown actions whose cost the stock covers and whose workers the
  // available units cover; with needWorkers only those that need at least one.
  uint32_t affordableActions(LevelObject* object, bool needWorkers = true);
  int32_t countAvailableUnits();
  // The topmost object whose polygon holds the level point, else the topmost
  // whose footprint covers its cell; null.
  LevelObject* objectAt(const Point& point);
  // The last drop neither frozen nor taken whose sprite holds the level point.
  LevelDrop* dropAt(const Point& point);
  // Vertex (column, row) of the fog lattice: its alpha byte (0 outside).
  uint8_t fogVertexAlpha(int32_t column, int32_t row) const;
  int32_t fogLatticeColumns() const { return fogColumns_; }
  int32_t fogLatticeRows() const { return fogRows_; }
  // The one mesh drawn once per tile of 57 x 32 lattice steps; null before the
  // level size is known.
  const video::GridMesh* getFogMesh() const { return fogMesh_; }
  const std::vector<LevelObject*>& getObjects() const { return objects_; }
  const std::vector<LevelUnit*>& getUnits() const { return units_; }
  const std::vector<LevelDrop*>& getDrops() const { return drops_; }
  const std::vector<LevelCustomer*>& getCustomers() const { return customers_; }
  const std::vector<PathCell>& getPathGrid() const { return pathGrid_; }

  struct Background {
    std::string image;
    Point position;
    video::Sprite* sprite = nullptr;  // owned; null when the atlas did not load
  };

  // Per-cell tables, 12669 entries each.
  std::vector<uint8_t> navigation;  // digits: 0 walkable, 1 blocked, 2-9 terrain
  std::vector<uint8_t> roads;       // 0 none, else shape frame + 1 (+ 16 x style)
  std::vector<uint8_t> terrain;     // speed byte: factor index + 1, 0 for plain
  std::vector<bool> fogged;
  std::vector<Background> backgrounds;
  std::string roadAtlas;
  video::Sprite* roadSprite = nullptr;  // owned; frames = road shapes
  std::string waterMask;
  WaterCaustics* water = nullptr;  // owned; only with a mask in the file
  std::vector<ActionTarget> pendingActions;
  ResourceList stock;
  bool stockChanged = false;
  LevelCamera camera;
  Point size;                             // level pixels
  LevelObject* selectedObject = nullptr;  // not held; one of the objects
  uint32_t selectedActions = 0;
  float takeCooldown = 0.0f;
  int32_t state = kStateLoading;
  Vector2 fogOffset;  // texture scroll

 private:
  void readSize(const pugi::xml_node& node, bool& ok);
  void readPictures(const pugi::xml_node& node);
  void readCameraAndRoads(const pugi::xml_node& node);
  void readObjects(const pugi::xml_node& node);
  void readUnits(const pugi::xml_node& node);
  void completeLoad();
  void buildFog();
  void releaseFog();
  void scrollFog(float dt);
  void drawFog();
  void sortUnits();
  void markReachability();
  void markFog();
  void assignPendingActions();
  void takeAttachments();
  void removeMarkedObjects();
  void releaseFadedDrops();
  void cancelObjectAction(LevelObject* object);
  bool startObjectAction(LevelObject* object, uint32_t action);
  void creditDrop(const LevelDrop& drop);
  void collectDrop(LevelDrop* drop);
  void clearPathDistances(std::vector<PathCell>& grid) const;
  bool runWave(std::vector<PathCell>& grid, int32_t* goal) const;
  void drawObjects(int32_t layer);
  void drawMainLayer();
  void drawRoads();

  std::vector<float> speedFactors_;
  std::vector<PathCell> pathGrid_;
  std::vector<LevelObject*> objects_;
  std::vector<LevelUnit*> units_;
  std::vector<LevelCustomer*> customers_;
  std::vector<LevelDrop*> drops_;
  std::unique_ptr<pugi::xml_document> document_;
  video::GridMesh* fogMesh_ = nullptr;  // owned
  int32_t fogTilesX_ = 0;
  std::vector<uint8_t> fogAlpha_;  // per lattice vertex
  int32_t fogColumns_ = 0;         // lattice vertices per row
  int32_t fogRows_ = 0;
  LevelObject::CellPointFunction previousCellPoint_;
};

}  // namespace kavrion::game::strategy
