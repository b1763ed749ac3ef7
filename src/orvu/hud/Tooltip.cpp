// orvu::Tooltip: what it shows (texts, costs, prices), its size and place, the frame and the draw.
#include "orvu/hud/Tooltip.h"

#include <algorithm>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/CommonArt.h"

namespace orvu {
namespace {

using kavrion::String;

constexpr const char* kFont = "candarab40_tooltip";
constexpr uint32_t kFirstPieceFrame = 17;
constexpr uint32_t kSeparatorFrame = 26;
constexpr int32_t kUnlimited = 32767;
// The pieces: corners and edges around the centre, in row order.
enum Piece { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };
// With a title the bottom row is drawn right to left.
constexpr Piece kDrawOrder[] = {kTopLeft, kTop,   kTopRight,    kLeft,      kCentre,
                                kRight,   kBottomRight, kBottom, kBottomLeft};
constexpr int32_t kFirstResourceGlyph = 65;
constexpr int32_t kLastResourceKind = 126 - kFirstResourceGlyph;  // glyphs stay ASCII
constexpr int32_t kCountedKinds = 7;  // from here on one of a kind shows as its glyph alone

void place(kavrion::video::Sprite* sprite, int32_t px, int32_t py, float sx = 1.0f, float sy = 1.0f) {
  if (!sprite) return;
  sprite->positionX = px;
  sprite->positionY = py;
  sprite->scaleX = sx;
  sprite->scaleY = sy;
}

// A stretched piece covers w x h from its image size.
void stretch(kavrion::video::Sprite* sprite, int32_t px, int32_t py, int32_t w, int32_t h) {
  int32_t iw = spriteWidth(sprite), ih = spriteHeight(sprite);
  place(sprite, px, py, iw > 0 ? static_cast<float>(std::max(w, 0)) / iw : 1.0f,
        ih > 0 ? static_cast<float>(std::max(h, 0)) / ih : 1.0f);
}

kavrion::video::TextMesh* makeMesh(int32_t alignment, bool wrap) {
  kavrion::video::BitmapFont* font = kavrion::video::getFont(kFont);
  if (!font) return nullptr;
  auto* mesh = new kavrion::video::TextMesh(font);
  mesh->setAlignment(alignment);
  mesh->setWordWrap(wrap);
  mesh->setPitch(1, -3);
  return mesh;
}

}  // namespace

Tooltip::Tooltip() {
  for (int32_t i = 0; i < kPieces; ++i) pieces_[i] = makeCommonSprite(kFirstPieceFrame + i);
  separator_ = makeCommonSprite(kSeparatorFrame);
}

Tooltip::~Tooltip() {
  for (kavrion::video::Sprite* piece : pieces_) delete piece;
  delete separator_;
  delete titleMesh_;
  delete textMesh_;
}

bool Tooltip::layoutTexts(int32_t boxWidth) {
  if (!titleMesh_) titleMesh_ = makeMesh(kavrion::video::kAlignLeft, false);
  if (!textMesh_) textMesh_ = makeMesh(kavrion::video::kAlignCentre, true);
  if (!titleMesh_ || !textMesh_) return false;
  titleMesh_->setTextFromString(title);
  titleMesh_->setBox(kUnlimited, kUnlimited);
  titleMesh_->layout();
  textMesh_->setTextFromString(text);
  textMesh_->setBox(boxWidth, kUnlimited);
  textMesh_->layout();
  return true;
}

int32_t Tooltip::titleWidth() const {
  return titleShown && titleMesh_ ? titleMesh_->bounds.right : 0;
}
int32_t Tooltip::titleHeight() const {
  return titleShown && titleMesh_ ? titleMesh_->bounds.bottom : 0;
}
int32_t Tooltip::textWidth() const { return textShown && textMesh_ ? textMesh_->bounds.width() : 0; }
int32_t Tooltip::textHeight() const { return textShown && textMesh_ ? textMesh_->bounds.bottom : 0; }

void Tooltip::hide() {
  titleShown = textShown = false;
  title.clear();
  text.clear();
}

void Tooltip::setText(const String& body) {
  title.clear();
  text = body;
  titleShown = false;
  textShown = !body.isEmpty();
  if (!textShown || !layoutTexts(kUnlimited)) return;
  textMesh_->setBox(textWidth() + 2, textHeight());
  contentWidth = textWidth();
  contentHeight = textHeight();
  setSize(contentWidth + 2 * kMarginX, contentHeight + 2 * kMarginY);
}

void Tooltip::setTitleAndText(const String& heading, const String& body) {
  if (heading.isEmpty() || body.isEmpty()) {
    hide();
    return;
  }
  title = heading;
  text = body;
  titleShown = textShown = true;
  if (!layoutTexts(kUnlimited)) return;
  if (2 * titleWidth() < textWidth()) layoutTexts(2 * titleWidth());
  contentWidth = std::max(titleWidth(), textWidth());
  contentHeight = titleHeight() + textHeight();
  textMesh_->setBox(contentWidth, textHeight());
  setSize(contentWidth + 2 * kMarginX, contentHeight + 2 * kMarginY);
}

void Tooltip::showActionCost(const String& heading, const kavrion::game::strategy::ActionCost*,
                             int32_t) {
  title = heading;
  text.clear();
  textShown = false;
  titleShown = !heading.isEmpty();
  if (!titleShown || !layoutTexts(kUnlimited)) return;
  contentWidth = titleWidth();
  contentHeight = titleHeight();
  setSize(contentWidth + 2 * kMarginX, contentHeight + 2 * kMarginY);
}

String Tooltip::resourceLines(const kavrion::game::strategy::ResourceList& list) {
  String lines;
  for (const kavrion::game::strategy::Resource& entry : list.entries) {
    // Only the kinds the fonts have icons for; another would be no character at all.
    if (entry.kind < 0 || entry.kind > kLastResourceKind) continue;
    if (!lines.isEmpty()) lines += "\n";
    char glyph[2] = {static_cast<char>(kFirstResourceGlyph + entry.kind), 0};
    lines += glyph;
    if (entry.kind < kCountedKinds || entry.amount > 1) {
      String amount("^960%1^C");
      amount.argInt(entry.amount);
      lines += amount;
    }
  }
  return lines;
}

void Tooltip::showTitleWithResource(const String& heading,
                                    const kavrion::game::strategy::Resource& resource) {
  showTitleWithResourceList(heading, kavrion::game::strategy::ResourceList{resource});
}

void Tooltip::showTitleWithResourceList(const String& heading,
                                        const kavrion::game::strategy::ResourceList& list) {
  setTitleAndText(heading, resourceLines(list));
}

void Tooltip::showTitleWithPrice(const String& heading,
                                 const kavrion::game::strategy::ResourceList& prices) {
  bool any = false;
  for (const kavrion::game::strategy::Resource& entry : prices.entries) any |= entry.amount != 0;
  if (!any) {
    setText(heading);
    return;
  }
  setTitleAndText(heading, resourceLines(prices));
}

void Tooltip::setSize(int32_t w, int32_t h) {
  width = std::max(w, spriteWidth(pieces_[kTopLeft]) + spriteWidth(pieces_[kTopRight]) + 1);
  height = std::max(h, spriteHeight(pieces_[kTopLeft]) + spriteHeight(pieces_[kBottomLeft]) + 1);
  layoutFrame();
}

void Tooltip::setPosition(int32_t px, int32_t py) {
  if (px == x && py == y) return;
  x = px;
  y = py;
  layoutFrame();
}

void Tooltip::layoutFrame() {
  int32_t left = spriteWidth(pieces_[kTopLeft]), top = spriteHeight(pieces_[kTopLeft]);
  int32_t right = spriteWidth(pieces_[kTopRight]), bottom = spriteHeight(pieces_[kBottomLeft]);
  int32_t innerW = width - left - right, innerH = height - top - bottom;
  place(pieces_[kTopLeft], x, y);
  stretch(pieces_[kTop], x + left, y, innerW, top);
  place(pieces_[kTopRight], x + width - right, y);
  stretch(pieces_[kLeft], x, y + top, left, innerH);
  stretch(pieces_[kCentre], x + left, y + top, innerW, innerH);
  stretch(pieces_[kRight], x + width - right, y + top, right, innerH);
  place(pieces_[kBottomLeft], x, y + height - bottom);
  stretch(pieces_[kBottom], x + left, y + height - bottom, innerW, bottom);
  place(pieces_[kBottomRight], x + width - spriteWidth(pieces_[kBottomRight]),
        y + height - spriteHeight(pieces_[kBottomRight]));
  int32_t sw = spriteWidth(separator_);
  place(separator_, x, y + titleHeight() + 2, sw > 0 ? static_cast<float>(width) / sw : 1.0f, 1.0f);
  if (titleMesh_) titleMesh_->setPosition(x + kMarginX + (width - 2 * kMarginX - titleWidth()) / 2, y + kMarginY);
  if (!textMesh_) return;
  if (titleShown) {
    textMesh_->setPosition(x + kMarginX, y + kMarginY + titleHeight());
  } else {
    textMesh_->setPosition(x + (width - textWidth()) / 2, y + (height - textHeight()) / 2);
  }
}

void Tooltip::update(float dt) {
  if (!isShown()) return;
  for (int32_t i : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
    if (pieces_[i]) pieces_[i]->update(dt);
  }
  if (titleShown && separator_) separator_->update(dt);
  if (titleShown && titleMesh_) titleMesh_->layout();
  if (textShown && textMesh_) textMesh_->layout();
}

void Tooltip::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer || !isShown()) return;
  for (Piece piece : kDrawOrder) {
    if (pieces_[piece]) renderer->drawSprite(*pieces_[piece]);
  }
  if (titleShown) {
    if (titleMesh_) renderer->drawText(*titleMesh_, 1.0f);
    if (separator_) renderer->drawSprite(*separator_);
  }
  if (textShown && textMesh_) renderer->drawText(*textMesh_, 1.0f);
}

}  // namespace orvu
