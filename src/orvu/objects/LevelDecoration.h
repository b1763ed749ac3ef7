#pragma once
// Scenery. A decoration takes its footprint, sprites and subtype frames from its
// decoration type row; it offers nothing. Several decorations may share a cell;
// their shift (fractions of the two cell steps, each within -1..1) moves the
// sprites inside it and orders them.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

class LevelDecoration : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // A type without a row gets no sprites, 1 x 1 and a log line.
  LevelDecoration(const char* type, uint32_t subtype, const kavrion::Point& cell);
  // A decoration of the element's "type" and "subtype" at cell (0, 0) unless a
  // class's own factory made the object; then the element's "shift".
  static LevelDecoration* createFromXml(const pugi::xml_node& node,
                                        LevelDecoration* object = nullptr);
  template <typename T>
  static T* createAs(const pugi::xml_node& node);

  // "decoration" with type, subtype and shift when set, then the base.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  // The sprites move by the shift.
  void setScreenPosition(const kavrion::Point& point) override;
  void updateVisualState() override;

  // Clamped to -1..1; the object moves on its cell.
  void setShift(float x, float y);

  kavrion::FixedString<32> typeName;
  uint32_t subtype = 0;
  kavrion::Vector2 shift;
};

class LevelBonfire : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  static LevelBonfire* createFromXml(const pugi::xml_node& node);
};

// The stump of the third palm.
class LevelTree3Stump : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  static LevelTree3Stump* createFromXml(const pugi::xml_node& node);
};

// Runs an emitter file; it stands in nobody's way.
class LevelParticles : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  LevelParticles(const char* type, const char* filename, float rotation, int32_t pass,
                 const kavrion::Point& cell);
  // "type", "pass" (8), "rotation" (0) and "filename".
  static LevelParticles* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;

  kavrion::String filename;
  float rotation = 0.0f;
  int32_t pass = 8;
};

// Walked over.
class LevelPier : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  LevelPier(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelPier* createFromXml(const pugi::xml_node& node);
};

class Level20Doors : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  static Level20Doors* createFromXml(const pugi::xml_node& node);
};

class Level40Miru : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  static Level40Miru* createFromXml(const pugi::xml_node& node);
};

// Seen, but never in the way of walking.
class LevelDecorationNonNavigationCollider : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  LevelDecorationNonNavigationCollider(const char* type, uint32_t subtype,
                                       const kavrion::Point& cell);
  static LevelDecorationNonNavigationCollider* createFromXml(const pugi::xml_node& node);
};

template <typename T>
T* LevelDecoration::createAs(const pugi::xml_node& node) {
  auto* object = new T(node.attribute("type").as_string(""), node.attribute("subtype").as_uint(0),
                       kavrion::Point{0, 0});
  createFromXml(node, object);
  return object;
}

}  // namespace orvu
