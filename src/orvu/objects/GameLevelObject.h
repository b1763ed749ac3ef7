#pragma once
// The game's base of every object on a level, on the engine's level object: the
// successor that takes its place when it goes, the hover highlight, the anti-fog
// ellipse of fog fighters, the common reading of an object's level-file element,
// and the damage ghosts deal.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/game/strategy/LevelObject.h"

namespace kavrion::video {
class Sprite;
}

namespace orvu {

class LevelServices;

// Level pixels, all four edges inclusive.
struct ScreenRect {
  int32_t left, top, right, bottom;
  bool isEmpty() const { return right < left || bottom < top; }
};
constexpr ScreenRect kEmptyScreenRect = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// The hover tooltip's text buffer, its end included.
constexpr uint32_t kTooltipTextSize = 256;

class GameLevelObject : public kavrion::game::strategy::LevelObject {
 public:
  GameLevelObject(const kavrion::Point& cell, const kavrion::Point& footprint);
  // Releases the successor.
  ~GameLevelObject() override;

  // The fog-fighter attributes (when it is one), then the engine's.
  bool saveXML(pugi::xml_node& node) override;
  // Hover fade, the engine's update, then the action button with the pointer.
  void update(float dt) override;
  // Grows the anti-fog area, counts the drop timer down.
  void tick(float dt) override;
  // The drops of the cost join the pending gains; posts worker_finish_work.
  void finishAction() override;
  // The engine's reading, then position, fog-fighter attributes and activation.
  void loadXML(const pugi::xml_node& node) override;
  kavrion::game::strategy::CellRect getAntiFogRect() const override;
  bool isPointInAntiFog(const kavrion::Vector2& point) const override;
  bool isCellInAntiFog(const kavrion::Point& cell) const override;
  float getAntiFogDistance(const kavrion::Vector2& point) const override;
  // The engine's drawing plus the hover highlight over the main sprite.
  void draw(int32_t layer) override;
  // Ghosts hurt objects through it; an object that cannot be hurt ignores it.
  virtual bool damage(float amount);
  // A list of the class's own action points at the object's cell plus their
  // shifts, summed as the engine does (wrapping, never overflowing).
  void placeActionPoints(std::vector<kavrion::game::strategy::ActionPoint>& points) const;

  // The level that holds the object, as objects may reach it; null until a level
  // takes the object in. The level sets it together with the engine's untyped
  // level field, which objects leave alone.
  LevelServices* levelServices() const { return levelServices_; }
  void setLevelServices(LevelServices* services) { levelServices_ = services; }

  // The game's own object elements ("building", "ghostspawnplace", "totem") that
  // the engine's factory left; null for any other element.
  static GameLevelObject* createFromXml(const pugi::xml_node& node);
  // The cell an object element names: "x" and "y", else its "position" (cell 0
  // when missing); (-1, -1) for a position outside 0..467.
  static kavrion::Point cellOfElement(const pugi::xml_node& node);

  // "fogfighter" and the anti-fog shifts and radii, clamped to +-64 and 0..64.
  void readFogFighterAttributes(const pugi::xml_node& node);
  // The fog-fighter attribute becomes the active flag; immediately gives the full
  // area at once (and recomputes the fog), else it grows over a second.
  void setFogFighterActive(bool immediately);
  // Marked for removal with all its drops out.
  bool isReadyForRemoval() const;
  // Union of the ground and main sprites' images; kEmptyScreenRect without them.
  ScreenRect getSpriteBounds() const;
  // Where a tooltip over the object points: above its action button by three
  // tenths of its height. False for decorations and objects the level is busy with.
  bool getHoverTooltipAnchor(kavrion::Point* anchor) const;
  // As much of the text as a tooltip buffer holds, always ended; nothing for null.
  static void copyTooltipText(char* out, const char* text);
  // The successor, retained; null releases the previous one.
  void setSuccessor(GameLevelObject* object);
  // The sprite once more in screen blend at the hover strength, then restored.
  void drawHoverHighlight(kavrion::video::Sprite* sprite);

  GameLevelObject* successor = nullptr;  // counted
  float hoverFade = 0.0f;
  bool fogFighterAttribute = false;  // the element's "fogfighter": it may clear fog
  // Added to the object's cell index for the cell its footprint is counted from
  // (the building dust and the cells the object covers); 0 for nearly every object.
  int32_t dustCellShift = 0;
  kavrion::Point antiFogShift;          // cells from the object's cell
  kavrion::Point antiFogRadius;         // full half-axes
  kavrion::Point currentAntiFogRadius;  // in effect now
  float antiFogGrowthTimer = 0.0f;      // seconds; negative when idle

 private:
  LevelServices* levelServices_ = nullptr;  // not owned
};

}  // namespace orvu
