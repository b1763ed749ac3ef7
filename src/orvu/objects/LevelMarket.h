#pragma once
// The market, which offers up to six trades of its grade: the player pays one,
// workers come to its two trade points and the trade's income leaves the market.
// A trade that takes food, rocks or oil shows only where the level can produce
// it; the scales booster and two artefacts raise every income. A market may
// stand on water, with frames and a trader's spot of its own.
#include <cstdint>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelProductionUnit.h"

namespace orvu {

class LevelMarket;

enum MarketTraderState : int32_t {
  kTraderTrading = 4,
};

class LevelMarketTrader : public LevelProductionUnit {
 public:
  static constexpr const char* kHeySound = "sound/trader_hey1.ogg";
  static constexpr const char* kHeyAgainSound = "sound/trader_hey2.ogg";
  static constexpr const char* kTradeSound = "sound/trader_trade.ogg";

  // At his spot by the market's cell, idle, part-way into his animation.
  LevelMarketTrader(const kavrion::Point& home, LevelMarket& market);

  // States 0 to 4 start at the state's spot with no path; then the animation.
  void setState(int32_t value);
  void setHome(const kavrion::Point& cell);
  // The animation's events; the end of the level.
  void update(float dt);
  void onAnimationFinished(const char* name) override;
  kavrion::Vector2 spot() const;

  LevelMarket& market;
  kavrion::Point home;
};

class LevelMarket : public LevelConstruction {
 public:
  static constexpr int32_t kRows = 7;       // land rows; the water rows follow
  static constexpr uint32_t kTrades = 6;    // produce1 .. produce6
  static constexpr uint32_t kWaterFrameShift = 8;

  LevelMarket(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
              bool onWater);
  // A land market of grade 1 at the cell (the footprint is the type's).
  LevelMarket(const kavrion::Point& cell, const kavrion::Point& footprint);
  ~LevelMarket() override;
  LevelMarket(const LevelMarket&) = delete;
  LevelMarket& operator=(const LevelMarket&) = delete;
  // Also "onwater".
  static LevelMarket* createFromXml(const pugi::xml_node& node);

  // "onwater" when set, then the construction's attributes.
  bool saveXML(pugi::xml_node& node) override;
  void update(float dt) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void finishAction() override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void clearActionPoints() override;
  uint32_t updateActionPoints() override;
  void updateVisualState() override;
  void onStateChanged() override;
  void draw(int32_t layer) override;

  // The offered trades (once) and the income factor; the trades' incomes follow
  // a new factor.
  void refreshTrades();

  kavrion::video::Sprite marketSprite;
  int32_t marketFrames[2] = {};  // current row, other row
  LevelMarketTrader* trader = nullptr;  // owned
  bool onWater = false;
  std::vector<kavrion::game::strategy::ActionPoint> tradePoints;
  uint32_t tradeMask = 0;  // 0 until first computed
  kavrion::game::strategy::ActionCost trades[kTrades];
  float tradeFactor = 1.0f;

 private:
  // A trade paid in this kind is offered where the level can produce it.
  bool canProduce(int32_t kind) const;
};

}  // namespace orvu
