#pragma once
// Objects that offer one paid deal: the still chests and the animated visitors.
// An exchanger takes its sprites, subtype frames and action points from its
// exchanger type row and its price and income from the type's default action,
// which its element's "cost" and "drop" children replace.
#include <cstdint>
#include <string>
#include <vector>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

struct ExchangerType;
class LevelConstructionPlace;
class LevelQuestStaff;
class ObjectOfferBubble;

class LevelExchanger : public GameLevelObject {
 public:
  using GameLevelObject::GameLevelObject;
  // One cell; a type without a row gets no sprites and a log line.
  LevelExchanger(const char* type, uint32_t subtype, const kavrion::Point& cell);
  // An exchanger of the element's "type" and "subtype" at cell (0, 0) unless a
  // class's own factory made the object; then the "cost" and "drop" children.
  static LevelExchanger* createFromXml(const pugi::xml_node& node,
                                       LevelExchanger* object = nullptr);
  template <typename T>
  static T* createAs(const pugi::xml_node& node);

  // A type name this long or longer is unknown.
  static constexpr size_t kTypeNameLimit = 32;

  // "exchanger" with type, subtype and the lists that hold amounts, then the base.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void updateVisualState() override;

  // "tooltip_<type>_action_handle", empty without it; always true.
  virtual bool getTooltip(kavrion::String* text);
  // The row's central and progress points as the button and shower offsets.
  virtual void applyTypeOffsets();
  // For the hover tooltip: false for a decoration or an object the level is busy
  // with; else the text (at most kTooltipTextSize bytes with its end) and the
  // anchor.
  bool getHoverTooltip(char* text, kavrion::Point* anchor);
  // A known type whose deal makes progress; else a log line, once.
  bool isOfferable();

  kavrion::FixedString<32> typeName;
  const ExchangerType* type = nullptr;
  uint32_t subtype = 0;
  kavrion::game::strategy::ActionCost cost;  // price and income of the deal

 private:
  bool refusalLogged_ = false;
};

class LevelChest : public LevelExchanger {
 public:
  using LevelExchanger::LevelExchanger;
  // Also "open".
  static LevelChest* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  // Artefact 2 worn adds a tenth to the income; then open, a decoration.
  void finishAction() override;
  // The open picture follows the closed one.
  void updateVisualState() override;

  bool open = false;
};

// An animated visitor: talks when the work starts, fades near its end in the kinds
// that leave, and shows its offer in a bubble over its head.
class LevelExchangerUnit : public LevelExchanger {
 public:
  // Where a kind's talk looks come from; null entries mean none.
  struct Kind {
    std::vector<std::string> atlases, shadowAtlases;
    const char* talkEffect;
    const char* talkAnimation;  // the facing's name follows ("talk_" + "right")
    const char* talkSound;
  };
  // The emitter window and the fade of the kinds that leave.
  struct Fade {
    float emitterFrom, emitterTo;  // progress
    float start, length;
  };

  using LevelExchanger::LevelExchanger;  // a bare unit, for tests of the level
  LevelExchangerUnit(const char* type, uint32_t subtype, const kavrion::Point& cell,
                     const Kind& kind);
  ~LevelExchangerUnit() override;

  // The offer, its anchor, the affordable check with its sound, the bubble and the
  // emitter; an idle look when none plays.
  void update(float dt) override;
  // The fade (kinds with one), the talk once, then the progress rule.
  bool progressAction(uint32_t action, float dt) override;
  // The base's, then the kind's leaving.
  void finishAction() override;
  // Sprites half a cell back from the point, the emitter at it.
  void setScreenPosition(const kavrion::Point& point) override;
  // Hover in pass 8; particles, then the bubble, in pass 32.
  void draw(int32_t layer) override;
  // "idle1_".."idle3_" for the facing.
  virtual void playIdleAnimation();
  // The emitter window and fade while the action runs; none by default.
  virtual const Fade* fade() const { return nullptr; }

  // The subtype clamped to 0..2: right, down, left.
  uint32_t facing() const;
  // The prefix with the facing's name on main and shadow sprite, once.
  void playFacing(const char* prefix);
  // The stock covers the price now; false off a level.
  bool isPriceAffordable() const;

  static constexpr int32_t kPassAfterFog = 32;

  bool talked = false;
  kavrion::particlesystem::Emitter emitter;
  ObjectOfferBubble* bubble = nullptr;  // owned; null without the interface's maker
  kavrion::Point bubbleAnchor;
  kavrion::Point bubbleOffset = {0, -50};
  bool affordable = false;
  // The times "sound/dialog_open.ogg" played: once per time the price became affordable.
  uint32_t dialogOpenCount = 0;

 protected:
  // The main sprite plays no animation.
  bool isIdle() const;
  // Alpha on the object and its sprites (0..1).
  void setUnitAlpha(float value);

 private:
  const char* talkAnimation_ = nullptr;
  const char* talkSound_ = nullptr;
};

class LevelBandit : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  LevelBandit(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelBandit* createFromXml(const pugi::xml_node& node);
  const Fade* fade() const override;
};

// A see-through trader whose glow pulses and who fades out at the deal's end.
class LevelGhostExchanger : public LevelExchangerUnit {
 public:
  LevelGhostExchanger(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelGhostExchanger* createFromXml(const pugi::xml_node& node);
  void update(float dt) override;
  // The base's, then he leaves.
  void finishAction() override;

  float ghostAlpha = 1.0f;
  float phase = 0.0f;  // radians
};

class LevelIndus : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  LevelIndus(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelIndus* createFromXml(const pugi::xml_node& node);
  const Fade* fade() const override;
};

// Clears the overgrown construction places it linked, or charges the level's staff
// deal by deal until it is full.
class LevelWizard : public LevelExchangerUnit {
 public:
  static constexpr uint32_t kMaxLinks = 16;

  LevelWizard(const char* type, uint32_t subtype, const kavrion::Point& cell);
  ~LevelWizard() override;
  static LevelWizard* createFromXml(const pugi::xml_node& node);

  // Not again once he talked, until a staff deal leaves the staff short of full.
  uint32_t getAvailableActions() override;
  void finishAction() override;
  // The links once on a level, then the base.
  void tick(float dt) override;
  // The brightest hover of his places lights him.
  void update(float dt) override;
  // After the talk, the action look.
  void onAnimationEvent(int32_t count) override;
  const Fade* fade() const override;

  // Releases the links; a place marked for removal is dropped.
  void releaseLinks();
  void linkPlaces();

  uint32_t linkedCount = 0;
  LevelConstructionPlace* linkedPlaces[kMaxLinks] = {};  // counted
  bool linked = false;
  LevelQuestStaff* staff = nullptr;  // counted
};

// A bridge giant stays on the level making its bridge once paid; it is finished
// from then on.
class LevelGiant : public LevelExchangerUnit {
 public:
  static constexpr uint32_t kBridgeFrameRight = 78;  // then down, left

  LevelGiant(const char* type, uint32_t subtype, const kavrion::Point& cell);
  ~LevelGiant() override;
  // Also "bridge" and "intileshift" (a non-finite number reads 0).
  static LevelGiant* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  uint32_t getAvailableActions() override;
  void finishAction() override;
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;
  const Fade* fade() const override;

  bool bridge = false;
  bool makingBridge = false;
  bool gone = false;             // the cells were freed and the navigation asked for once
  kavrion::Vector2 inTileShift;  // along the two cell steps
  kavrion::video::Sprite* bridgeSprite = nullptr;  // owned
};

// Lights his lamp once paid and, with the fog-fighter attribute, drives the fog back.
class LevelLampMan : public LevelExchangerUnit {
 public:
  LevelLampMan(const char* type, uint32_t subtype, const kavrion::Point& cell);
  static LevelLampMan* createFromXml(const pugi::xml_node& node);

  uint32_t getAvailableActions() override;
  void finishAction() override;
  void update(float dt) override;
  void draw(int32_t layer) override;
  void onAnimationEvent(int32_t count) override;
  void playIdleAnimation() override;

  bool lit = false;
  kavrion::video::Sprite lensFlare;
  kavrion::video::Sprite shine;
  float flareTime = 0.0f;  // seconds since lighting
};

template <typename T>
T* LevelExchanger::createAs(const pugi::xml_node& node) {
  auto* object = new T(node.attribute("type").as_string(""), node.attribute("subtype").as_uint(0),
                       kavrion::Point{0, 0});
  createFromXml(node, object);
  return object;
}

}  // namespace orvu
