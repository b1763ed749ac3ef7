#pragma once
// Scenery. A decoration takes its footprint, sprites and subtype frames from its
// decoration type row; it offers nothing. Several decorations may share a cell;
// their shift (fractions of the two cell steps, each within -1..1) moves the
// sprites inside it and orders them.
#include <cstdint>
#include <memory>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

struct DecorationType;
struct ObjectFrame;

class LevelDecoration : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // A type without a row, or with a name too long for its field, gets no
  // sprites, 1 x 1 and a log line.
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

  // Clamped to -1..1 (a non-finite part reads 0); the object moves on its cell.
  void setShift(float x, float y);
  // The row of the type, looked up anew; null without one.
  const DecorationType* typeRow() const;
  // The subtype's frame record; a subtype past the records shows record 0.
  const ObjectFrame* frameRecord() const;
  // The pixels the shift moves the sprites by (each sum truncated towards zero).
  kavrion::Point shiftOffset() const;

  kavrion::FixedString<32> typeName;
  uint32_t subtype = 0;
  kavrion::Vector2 shift;
};

// Smokes.
class LevelBonfire : public LevelDecoration {
 public:
  static constexpr const char* kSmokeEmitter = "particles/temple_smoke.emt";

  using LevelDecoration::LevelDecoration;
  LevelBonfire(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelBonfire* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  // The smoke rises from the action-button point.
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  kavrion::particlesystem::Emitter smoke;
};

// The stump of the third palm, with a glow pulsing over it.
class LevelTree3Stump : public LevelDecoration {
 public:
  static constexpr const char* kGlowAtlas = "trees/trees.tai";
  static constexpr uint32_t kGlowFrameStep = 6;  // the glow's frame after the stump's

  using LevelDecoration::LevelDecoration;
  // Without a type row (no main sprite) there is no glow.
  LevelTree3Stump(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelTree3Stump* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  kavrion::video::Sprite glow;
  bool hasGlow = false;
  float glowTime = 0.0f;  // seconds
};

// Runs an emitter file in one object layer; it stands in nobody's way.
class LevelParticles : public LevelDecoration {
 public:
  static constexpr int32_t kDefaultPass = 8;

  using LevelDecoration::LevelDecoration;
  // A pass that is not one object layer bit (1 .. 32) draws in layer 8, logged.
  LevelParticles(const char* type, const char* filename, float rotation, int32_t pass,
                 const kavrion::Point& cell);
  // "type", "pass" (8), "rotation" (0) and "filename".
  static LevelParticles* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  // The emitter, made once the file name is known; no frame choice.
  void updateVisualState() override;
  void draw(int32_t layer) override;

  std::unique_ptr<kavrion::particlesystem::Emitter> emitter;  // none without a file
  kavrion::String filename;
  float rotation = 0.0f;
  int32_t pass = kDefaultPass;
};

// Walked over.
class LevelPier : public LevelDecoration {
 public:
  using LevelDecoration::LevelDecoration;
  LevelPier(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelPier* createFromXml(const pugi::xml_node& node);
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
