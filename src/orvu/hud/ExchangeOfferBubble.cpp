// orvu::ExchangeOfferBubble: the offer's texts, the body stretched to the row and the fades.
#include "orvu/hud/ExchangeOfferBubble.h"

#include <algorithm>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/frontend/Caption.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/Hud.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
// Turns an offer into a measured row of price, arrow and income, fits a cloud around it and fades
// the whole. setOffer fills the texts and passes their size to setSize, which lays out again, as
// setAnchor does after a move. show only restarts a timer, from which update derives the alpha
// that draw then paints with.
constexpr int32_t kArrowGap = 4;
constexpr int32_t kRowMargin = 8;
constexpr int32_t kBodyMargin = 10;

}  // namespace

ExchangeOfferBubble::ExchangeOfferBubble()
    : body(kavrion::video::TextureAtlas::load("interface/ingame_new")),
      tail(kavrion::video::TextureAtlas::load("interface/ingame_new")) {
  // The body's left edge and middle sit on its point; the tail's tip on the anchor.
  body.setFrame(kBodyFrame);
  body.pivotY = spriteHeight(&body) / 2;
  tail.setFrame(kTailFrame);
  tail.pivotY = spriteHeight(&tail);
  body.alpha = tail.alpha = 0;
}

// The income's share of the row: a 20 wide arrow with a gap of 4 on both sides and a 30 wide text
// give 58.
int32_t ExchangeOfferBubble::incomeArrowWidth() const {
  return hasIncome ? spriteWidth(arrow) + 2 * kArrowGap + widthOf(incomeText.get()) : 0;
}

void ExchangeOfferBubble::setOffer(const act::ResourceList& price, const act::ResourceList& income,
                                   const Level* level) {
  priceShown = hasAmount(price);
  hasIncome = incomeShown = hasAmount(income);
  setPriceList(price, 0, level, !hasIncome);
  setIncomeList(*incomeText, income, false);
  // Measured after both lists are filled; hasIncome must be set by now, as incomeArrowWidth reads
  // it.
  const int32_t w = widthOf(priceText.get()) + incomeArrowWidth();
  int32_t h = std::max(heightOf(priceText.get()), spriteHeight(arrow));
  if (hasIncome) h = std::max(h, heightOf(incomeText.get()));
  setSize(w, h);
}

void ExchangeOfferBubble::setSize(int32_t w, int32_t h) {
  contentWidth = std::max(w, 1);
  contentHeight = std::max(h, 1);
  layout();
}

void ExchangeOfferBubble::setAnchor(const kavrion::Point& point) {
  // A changed offer does not depend on this call, since setSize lays out by itself.
  if (point.x == anchorX && point.y == anchorY) return;
  anchorX = point.x;
  anchorY = point.y;
  layout();
}

void ExchangeOfferBubble::layout() {
  tail.positionX = anchorX;
  tail.positionY = anchorY;
  body.positionX = anchorX;
  body.positionY = anchorY - kBodyRise;
  const int32_t frameWidth = spriteWidth(&body), frameHeight = spriteHeight(&body);
  const int32_t row = contentWidth + kRowMargin;
  float sx = 1.0f, sy = 1.0f;
  // The body only grows. A frame of 100 by 50 with contentWidth 142 has row 150 and sx 160 / 100 =
  // 1.6; sy would be 0.8 and is held at 1. A frame without width skips the division.
  if (frameWidth > 0) {
    sx = std::max(1.0f, static_cast<float>(row + kBodyMargin) / static_cast<float>(frameWidth));
    sy = std::max(1.0f, static_cast<float>(frameHeight) * sx / static_cast<float>(frameWidth));
  }
  body.scaleX = sx;
  body.scaleY = sy;
  // Centres the row, 2 pixels further right: in that example (160 - 150 + 4) / 2 = 7 from the
  // body's left edge.
  const int32_t px = body.positionX + (static_cast<int32_t>(sx * static_cast<float>(frameWidth)) - row + 4) / 2;
  const int32_t py = body.positionY - contentHeight / 2;
  priceText->setPosition(px, py);
  const int32_t arrowX = px + widthOf(priceText.get()) + kArrowGap;
  if (arrow) {
    arrow->positionX = arrowX;
    arrow->positionY = py;
  }
  incomeText->setPosition(arrowX + spriteWidth(arrow) + kArrowGap, py);
}

void ExchangeOfferBubble::show() { showTimer = GameData::tuning().cloudsShowTime; }

void ExchangeOfferBubble::update(float dt) {
  const Tuning& tuning = GameData::tuning();
  // The timer runs on below 0, and a bubble shown again while fading out brightens from the alpha
  // it has.
  showTimer -= dt;
  const bool in = showTimer > 0.0f;
  alpha = hud::fadeStep(alpha, in, in ? tuning.cloudsAppearRate : tuning.cloudsDisappearRate, dt);
  const uint8_t byte = channelByte(alpha * 255.0f);
  body.alpha = tail.alpha = byte;
  kavrion::video::Color white = kavrion::video::kWhite;
  white.setAlpha(byte);
  priceText->setColor(white);
  priceText->layout();
  if (hasIncome) {
    if (arrow) {
      arrow->alpha = byte;
      arrow->update(dt);
    }
    incomeText->setColor(white);
    incomeText->layout();
  }
}

void ExchangeOfferBubble::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // The body goes over the tail, the texts over the body.
  renderer->drawSprite(tail);
  renderer->drawSprite(body);
  renderer->drawText(*priceText, 1.0f);
  if (hasIncome) {
    if (arrow) renderer->drawSprite(*arrow);
    renderer->drawText(*incomeText, 1.0f);
  }
}

}  // namespace orvu
