#pragma once
// The speech cloud over an exchanger's unit: its price, an arrow and what it
// gives, on a body that stretches to fit the row, over a tail at the anchor. It
// fades in when shown, stays for the clouds' show time and fades out.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/hud/CostPanel.h"

namespace orvu {

class ExchangeOfferBubble : public CostPanel {
 public:
  static constexpr uint32_t kBodyFrame = 53;  // of "interface/ingame_new"
  static constexpr uint32_t kTailFrame = 54;
  static constexpr int32_t kBodyRise = 60;  // the body's middle over the anchor

  ExchangeOfferBubble();

  void setOffer(const kavrion::game::strategy::ResourceList& price,
                const kavrion::game::strategy::ResourceList& income, const Level* level);
  // Lays out when the anchor moved.
  void setAnchor(const kavrion::Point& point);
  void show();
  void update(float dt);
  void draw();

  // Each at least 1; then the layout.
  void setSize(int32_t w, int32_t h);
  void layout();

  kavrion::video::Sprite body;
  kavrion::video::Sprite tail;
  int32_t anchorX = 0, anchorY = 0;
  int32_t contentWidth = 1, contentHeight = 1;
  bool hasIncome = false;
  float showTimer = 0.0f;  // seconds
  float alpha = 0.0f;

 private:
  int32_t incomeArrowWidth() const;
};

}  // namespace orvu
