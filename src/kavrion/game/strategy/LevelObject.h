#pragma once
// The base of every object that stands on a level: buildings, obstacles,
// decorations, lakes, exchangers, spawn places. It owns the object's three sprites
// (drawn in the layers 2, 4 and 8), its cell and footprint, the running action with
// its cost record and progress, the action button and progress shower over it
// (layer 16), its action points, and the pending spend and gain lists from which
// resource drops are paced out. The level owns the objects; pending actions, units
// and drops keep them alive through reference counts.
//
// The engine knows nothing of the game's grid and object classes: the game
// registers the function that gives a cell's map point and the factory that turns
// a level-file element into an object. Main thread only.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/Unknown.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion {
class Polygon;
}
namespace kavrion::video {
class Sprite;
}

namespace kavrion::game::strategy {

class LevelDrop;
class LevelObjectActionButton;
class LevelObjectActionProgressShower;

// Drawing layers; draw takes exactly one of them.
enum LevelObjectLayer : int32_t {
  kLayerGround = 2,
  kLayerShadow = 4,
  kLayerMain = 8,
  kLayerInterface = 16,
};

// The anti-fog rectangle in cells; all four at INT32_MIN is the empty one.
struct CellRect {
  int32_t left, top, right, bottom;
};
constexpr CellRect kNoAntiFogRect = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};

// How the drops of every object are paced (the tuning file sets them).
struct DropPacing {
  uint32_t maxItemsCount = 10;     // amount per drop while a burst needs few drops
  uint32_t maxStepCount = 5;       // most drops per burst
  float nextDropWaitTime = 0.15f;  // seconds between two drops of one object
};

class LevelObject : public Unknown {
 public:
  // Something the object produced and still holds (a new unit): the level takes
  // it; it is deleted with the object otherwise.
  class Attachment {
   public:
    virtual ~Attachment() = default;
  };

  // Makes a new object for a level-file element, or null.
  using FactoryCallback = LevelObject* (*)(const pugi::xml_node& node);
  // The map point (level pixels) of a grid cell.
  using CellPointFunction = Point (*)(const Point& cell);

  LevelObject(const Point& cell, const Point& footprint);
  // Deletes the progress shower, the bound polygon, the action button, the
  // attachment and the main, shadow and ground sprites, in this order.
  ~LevelObject() override;

  // Writes "x" and "y" and, only when set, "decoration" as "true".
  virtual bool saveXML(pugi::xml_node& node);
  // Updates the fade-in, sprite colours and alpha, animation, progress shower, button place.
  virtual void update(float dt);
  // Counts the drop timer down.
  virtual void tick(float dt);
  // Stores the cell, moves the object to the cell's map point and updates the
  // action points.
  virtual void setCellPosition(const Point& cell);
  // The cost record of an action of this object; null when it has none.
  virtual const ActionCost* getActionCost(uint32_t action) = 0;
  // Adds time x the running cost's speed (time alone without a record) to the
  // progress of the running action; true once done, or when nothing runs; false
  // for another action than the running one.
  virtual bool progressAction(uint32_t action, float time);
  // Runs the action with its cost record from progress 0.
  virtual void startAction(uint32_t action);
  // Ends the running action without yield.
  virtual void stopAction();
  // The running cost's drop list joins the pending gains, then as stopAction;
  // without a running cost record only the running state is cleared.
  virtual void finishAction();
  // The object's action points; the base has one list for every action.
  virtual std::vector<ActionPoint>& getActionPoints(uint32_t action);
  // The cell that setCellPosition stored.
  virtual Point getCellPosition() const;
  // Reads "x" and "y" through setCellPosition (0 when missing); then, while not yet
  // a decoration, "decoration" (true when it begins with 1, t, T, y or Y).
  virtual void loadXML(const pugi::xml_node& node);
  // The actions the object offers now.
  virtual uint32_t getAvailableActions() = 0;
  // Places the sprites at the point, moves the bound polygon with the main
  // sprite and the action button to its position.
  virtual void setScreenPosition(const Point& point);
  // Empties the action points (the base's one list).
  virtual void clearActionPoints();
  // Every point's cell = object cell + its shift; the number of points.
  virtual uint32_t updateActionPoints();
  // A cell of the footprint rectangle (relative to the object's cell) that the
  // object really covers; the base covers all of them.
  virtual bool isFootprintCell(const Point& cell) const;
  // Fog clearing around fog fighters; the base clears nothing. Points are
  // fractional cell coordinates, so the fog's edge runs between cells.
  virtual CellRect getAntiFogRect() const;
  virtual bool isPointInAntiFog(const Vector2& point) const;
  virtual bool isCellInAntiFog(const Point& cell) const;
  virtual float getAntiFogDistance(const Vector2& point) const;
  // Hooks for the game's objects; nothing in the base.
  virtual void updateVisualState();
  virtual void onStateChanged();
  // Draws one layer (kLayerGround, kLayerShadow, kLayerMain or kLayerInterface);
  // any other value draws nothing.
  virtual void draw(int32_t layer);
  // Called when the main sprite's update produced count animation events.
  virtual void onAnimationEvent(int32_t count);
  // Called once the level took the object in (set its level field).
  virtual void onAttachToLevel();

  // Null for an empty node or while no factory is installed; else the factory's
  // object after loadXML, update(0), updateVisualState and onStateChanged.
  static LevelObject* createFromXml(const pugi::xml_node& node);
  static void setFactoryCallback(FactoryCallback callback);
  static FactoryCallback getFactoryCallback();

  // The game's cell-to-point function; null gives (0, 0) for every cell, with one
  // diagnostic.
  static void setCellPointFunction(CellPointFunction function);
  static CellPointFunction getCellPointFunction();
  static Point cellPoint(const Point& cell);

  // The pacing shared by all objects (10, 5 and 0.15 s until the tuning file sets
  // them).
  static void setDropPacing(uint32_t maxItemsCount, uint32_t maxStepCount, float nextDropWaitTime);
  static const DropPacing& getDropPacing();

  // 0 for a decoration or while unreachable, in fog or hidden; the running action
  // while one runs; else getAvailableActions.
  uint32_t getShownActions();
  // The next paced drop of the pending lists (spend first), or null; the caller
  // owns the drop.
  LevelDrop* spawnNextDrop();
  // Screen points for the button and the progress shower: the main sprite's (else
  // the ground sprite's) position plus the offset, or, for a zero offset, the
  // centre (the shower: the top edge) of its current image's stored pixels.
  Point getActionButtonPosition() const;
  Point getProgressShowerPosition() const;
  // Appends copies of the points (nothing for null or 0) and updates them.
  void addActionPoints(const ActionPoint* points, uint32_t count);
  // The fog operations, active only for fog fighters.
  CellRect getActiveAntiFogRect() const;
  bool isCellInActiveAntiFog(const Point& cell) const;
  float getActiveAntiFogDistance(const Vector2& point) const;
  // Nothing while hidden or fully transparent, else draw(layer).
  void drawIfVisible(int32_t layer);
  // A cell relative to the object's cell that it occupies in the navigation.
  bool occupiesCell(const Point& cell) const;
  // Deletes the previous shower.
  void setProgressShower(LevelObjectActionProgressShower* shower);
  // Hands the attachment over (the caller owns it) and forgets it.
  Attachment* takeAttachment();

  video::Sprite* groundSprite = nullptr;  // owned; layer 2
  video::Sprite* shadowSprite = nullptr;  // owned; layer 4, alpha but no colour
  video::Sprite* mainSprite = nullptr;    // owned; layer 8, its position is the object's
  float alpha = 1.0f;
  uint32_t colour = 0xFFFFFFFFu;                    // tint of the ground and main sprites (ARGB)
  Attachment* attachment = nullptr;                 // owned
  LevelObjectActionButton* actionButton = nullptr;  // owned
  Polygon* boundPolygon = nullptr;                  // owned; screen outline
  uint32_t runningAction = 0;
  const ActionCost* runningCost = nullptr;  // not owned
  float progress = 0.0f;
  bool markedForRemoval = false;  // the game's
  bool running = false;
  void* level = nullptr;  // the game's level that holds the object; not owned
  Point cell;
  Point footprint;  // width and height in cells
  bool decoration = false;
  bool collider = true;
  bool walkable = false;
  bool fogFighter = false;
  bool unreachable = false;
  bool inFog = false;
  bool hidden = false;
  float revealTimer = 0.0f;  // seconds of fade-in still to run
  Point buttonOffset;        // from the main sprite; 0, 0 = automatic
  std::vector<ActionPoint> actionPoints;
  ResourceList pendingSpend;  // leaves as negative drops, before the gains
  ResourceList pendingGain;
  uint32_t batch = 0;      // amount per drop of the current burst; 0 = not yet known
  float dropTimer = 0.0f;  // seconds until the next drop may leave
  Point showerOffset;      // from the main sprite; 0, 0 = automatic
  LevelObjectActionProgressShower* progressShower = nullptr;  // owned

 private:
  Point spritePosition(const Point& offset, bool withHeight) const;
};

}  // namespace kavrion::game::strategy
