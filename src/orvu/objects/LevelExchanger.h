#pragma once
// Objects that offer one paid deal: the still chests and the animated visitors.
// An exchanger takes its sprites, subtype frames and action points from its
// exchanger type row and its price and income from the type's default action,
// which its element's "cost" and "drop" children replace.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

struct ExchangerType;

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

  kavrion::FixedString<32> typeName;
  const ExchangerType* type = nullptr;
  uint32_t subtype = 0;
  kavrion::game::strategy::ActionCost cost;  // price and income of the deal
};

class LevelChest : public LevelExchanger {
 public:
  using LevelExchanger::LevelExchanger;
  // Also "open".
  static LevelChest* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;
  // The open picture follows the closed one.
  void updateVisualState() override;

  bool open = false;
};

class LevelExchangerUnit : public LevelExchanger {
 public:
  using LevelExchanger::LevelExchanger;
};

class LevelBandit : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  static LevelBandit* createFromXml(const pugi::xml_node& node);
};

class LevelGhostExchanger : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  static LevelGhostExchanger* createFromXml(const pugi::xml_node& node);
};

class LevelIndus : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  static LevelIndus* createFromXml(const pugi::xml_node& node);
};

class LevelWizard : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  static LevelWizard* createFromXml(const pugi::xml_node& node);
};

// A bridge giant stays on the level making its bridge once paid; it is finished
// from then on.
class LevelGiant : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  // Also "bridge" and "intileshift".
  static LevelGiant* createFromXml(const pugi::xml_node& node);

  bool saveXML(pugi::xml_node& node) override;

  bool bridge = false;
  bool makingBridge = false;
  kavrion::Vector2 inTileShift;  // along the two cell steps
};

class LevelLampMan : public LevelExchangerUnit {
 public:
  using LevelExchangerUnit::LevelExchangerUnit;
  static LevelLampMan* createFromXml(const pugi::xml_node& node);

  bool lit = false;
};

template <typename T>
T* LevelExchanger::createAs(const pugi::xml_node& node) {
  auto* object = new T(node.attribute("type").as_string(""), node.attribute("subtype").as_uint(0),
                       kavrion::Point{0, 0});
  createFromXml(node, object);
  return object;
}

}  // namespace orvu
