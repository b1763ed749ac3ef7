// orvu::Tooltip: what it shows (texts, costs, prices, incomes), its size and place, the frame and
// the draw.
#include "orvu/hud/Tooltip.h"

#include <algorithm>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::String;

// Measures a tooltip's content, sizes a nine-piece frame around it and draws both. A show
// operation first selects the visible parts with showOnly, then fills and lays out the meshes, and
// finally calls setSize, which leads to layoutFrame. That order matters because the title and body
// measures read 0 for hidden parts and otherwise come from the last layout. layoutFrame derives
// the sprite and text positions from x, y, width and height, so a caller that writes x or y
// directly must call it afterwards. Empty required texts lead to hide.
constexpr const char* kFont = "candarab40_tooltip";
constexpr int32_t kUnlimited = 32767;
constexpr int32_t kSeparatorDrop = 2;  // pixels below the title
constexpr int32_t kArrowGap = 4;       // pixels on each side of the arrow
// The pieces: corners and edges around the centre, in row order.
enum Piece { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };
// The bottom row is drawn right to left.
constexpr Piece kDrawOrder[] = {kTopLeft, kTop,         kTopRight, kLeft,      kCentre,
                                kRight,   kBottomRight, kBottom,   kBottomLeft};

// A null sprite is skipped, and the default scales undo an earlier stretch.
void place(kavrion::video::Sprite* sprite, int32_t px, int32_t py, float sx = 1.0f, float sy = 1.0f) {
  if (!sprite) return;
  sprite->positionX = px;
  sprite->positionY = py;
  sprite->scaleX = sx;
  sprite->scaleY = sy;
}

// A stretched piece covers w x h from its image size.
void stretch(kavrion::video::Sprite* sprite, int32_t px, int32_t py, int32_t w, int32_t h) {
  // A piece with no image size keeps scale 1 instead of dividing by zero. A 16-pixel edge over 200
  // pixels gets 12.5, and a negative extent counts as 0.
  int32_t iw = spriteWidth(sprite), ih = spriteHeight(sprite);
  place(sprite, px, py, iw > 0 ? static_cast<float>(std::max(w, 0)) / iw : 1.0f,
        ih > 0 ? static_cast<float>(std::max(h, 0)) / ih : 1.0f);
}

kavrion::video::TextMesh* makeMesh(int32_t alignment, bool wrap) {
  auto* mesh = new kavrion::video::TextMesh(kavrion::video::getFont(kFont));
  mesh->setAlignment(alignment);
  mesh->setWordWrap(wrap);
  mesh->setPitch(1, -3);
  return mesh;
}

void setMeshPosition(kavrion::video::TextMesh* mesh, int32_t px, int32_t py) {
  if (mesh) mesh->setPosition(px, py);
}


}  // namespace

Tooltip::Tooltip()
    : titleMesh(makeMesh(kavrion::video::kAlignLeft, false)),
      textMesh(makeMesh(kavrion::video::kAlignCentre, true)) {
  // The Piece order must match the atlas: kTopLeft is frame 17 and kBottomRight, piece 8, is frame
  // 25.
  for (int32_t i = 0; i < kPieces; ++i) pieces[i] = makeCommonSprite(kFirstPieceFrame + i);
  separator = makeCommonSprite(kSeparatorFrame);
}

// Lines of about one length rather than a last word alone: one line across the
// whole screen is hard to read and covers the level.
void Tooltip::wrapBalanced(kavrion::video::TextMesh& mesh, const String& text,
                           BalancedWrap& memo) {
  // The mesh must already hold the text, since only its box is set here. The memo is keyed by the
  // text alone, so a mesh whose font, scale or pitch changed would still get the old width; a
  // width of 0 marks an empty memo.
  if (memo.width > 0 && memo.text == text) {
    mesh.setBox(memo.width, kUnlimited);
    mesh.layout();
    return;
  }
  mesh.setBox(kReadableWidth, kUnlimited);
  mesh.layout();
  const int32_t height = heightOf(&mesh);  // as many lines as the readable width gives
  int32_t narrow = 1, wide = kReadableWidth;  // wide keeps the lines; narrow may not
  // Bisects on the box width, taking it that a narrower box does not lower the height. The first
  // try is 320: if the height grows the answer is wider, otherwise 320 becomes the new upper
  // bound. The range of 639 closes in about ten layouts.
  while (wide - narrow > 1) {
    const int32_t middle = (narrow + wide) / 2;
    mesh.setBox(middle, kUnlimited);
    mesh.layout();
    if (heightOf(&mesh) > height) {
      narrow = middle;
    } else {
      wide = middle;
    }
  }
  // The last try may have been a box that was too narrow, so the mesh is laid out once more at the
  // width found.
  mesh.setBox(wide, kUnlimited);
  mesh.layout();
  memo.text = text;
  memo.width = wide;
}

Tooltip::~Tooltip() {
  for (kavrion::video::Sprite* piece : pieces) delete piece;
  delete separator;
  delete titleMesh;
  delete textMesh;
}

void Tooltip::layoutTitle() {
  // A previous long title leaves the mesh wrapped and centred, so these settings are put back
  // before measuring.
  titleMesh->setScale(1.0f);
  titleMesh->setWordWrap(false);
  titleMesh->setAlignment(kavrion::video::kAlignLeft);
  titleMesh->setTextFromString(title);
  // An unlimited box gives the title's natural width, which decides whether it wraps at all.
  titleMesh->setBox(kUnlimited, kUnlimited);
  titleMesh->layout();
  if (widthOf(titleMesh) <= kReadableWidth) return;
  // Lines of a readable width (a longer word breaks), each centred in the widest.
  titleMesh->setWordWrap(true);
  titleMesh->setAlignment(kavrion::video::kAlignCentre);
  wrapBalanced(*titleMesh, title, titleWrap_);
  // Tightens the box to the widest line, so the other lines centre against that line.
  titleMesh->setBox(widthOf(titleMesh), kUnlimited);
  titleMesh->layout();
}

void Tooltip::layoutBody(int32_t boxWidth) {
  textMesh->setTextFromString(text);
  textMesh->setBox(boxWidth, kUnlimited);
  textMesh->layout();
}

// A hidden part measures 0, so the size sums and layoutFrame need no separate cases for it.
int32_t Tooltip::titleWidth() const { return titleShown ? widthOf(titleMesh) : 0; }
int32_t Tooltip::titleHeight() const { return titleShown ? heightOf(titleMesh) : 0; }
int32_t Tooltip::textWidth() const { return textShown ? widthOf(textMesh) : 0; }
int32_t Tooltip::textHeight() const { return textShown ? heightOf(textMesh) : 0; }

int32_t Tooltip::clampIntoView(int32_t p, int32_t size, int32_t view) {
  // This test also keeps the clamp valid, as its upper bound would otherwise be negative. A box of
  // 200 wanted at 700 in a view of 800 starts at 600.
  if (size > view) return 0;
  return std::clamp(p, 0, view - size);
}

// Leaves the title alone: the show operations set title and titleShown themselves after this call.
void Tooltip::showOnly(bool price, bool income, bool body) {
  priceShown = price;
  incomeShown = income;
  textShown = body;
  if (!body) text.clear();
}

void Tooltip::hide() {
  titleShown = textShown = priceShown = incomeShown = false;
  title.clear();
  text.clear();
}

void Tooltip::showActionCost(const String& heading, const act::ActionCost* cost) {
  // More than one worker is enough to show the price part, even when no resource is charged.
  showOnly(cost && (hasAmount(cost->cost) || cost->workers > 1), cost && hasAmount(cost->drop),
           false);
  title = heading;
  titleShown = !heading.isEmpty();
  if (!titleShown && !cost) {
    hide();
    return;
  }
  layoutTitle();
  if (cost) {
    // The last argument tells each list whether it stands without the other, so showOnly must have
    // set both flags by now.
    setPriceList(cost->cost, cost->workers, levelContext().level, !incomeShown);
    setIncomeList(*incomeText, cost->drop, !priceShown);
  }
  // The arrow takes a gap on both sides: price 60, arrow 20 and income 40 make 60 + 28 + 40 = 128.
  // layoutFrame computes the same sum to centre the row, so the two must change together.
  const int32_t row = priceWidth() + (arrowShown() ? arrowWidth() + 2 * kArrowGap : 0) + incomeWidth();
  const int32_t rowHeight = std::max({priceHeight(), arrowHeight(), incomeHeight()});
  setSize(std::max(titleWidth(), row) + 2 * kMarginX, titleHeight() + rowHeight + 2 * kMarginY);
  // A step of zero lays out the visible meshes without advancing time.
  update(0.0f);
}

void Tooltip::setTitleAndText(const String& heading, const String& body) {
  if (heading.isEmpty() || body.isEmpty()) {
    hide();
    return;
  }
  showOnly(false, false, true);
  title = heading;
  text = body;
  titleShown = true;
  layoutTitle();
  layoutBody(kUnlimited);
  // The first layout is unlimited, so a short body keeps its own line breaks. With a title of 100,
  // a body of 300 is laid out again at 200.
  if (2 * titleWidth() < textWidth()) layoutBody(2 * titleWidth());
  const int32_t content = std::max(titleWidth(), textWidth());
  const int32_t bodyHeight = textHeight();
  // The final box is as wide as the wider of title and body, which centres the body's lines under
  // the title.
  textMesh->setBox(content, bodyHeight);
  textMesh->layout();
  setSize(content + 2 * kMarginX, titleHeight() + bodyHeight + 2 * kMarginY);
}

void Tooltip::setText(const String& body) {
  if (body.isEmpty()) {
    hide();
    return;
  }
  showOnly(false, false, true);
  title.clear();
  titleShown = false;
  text = body;
  layoutBody(kUnlimited);
  // A body of up to 640 pixels keeps its natural layout; a wider one is balanced, with a memo
  // apart from the title's.
  if (textWidth() > kReadableWidth) wrapBalanced(*textMesh, text, textWrap_);
  const int32_t w = textWidth(), h = textHeight();
  // The box is 2 pixels wider than the text and the frame 16, so layoutFrame, which centres by the
  // box, puts it 7 pixels from the frame's left edge unless the minimum size widens the frame.
  textMesh->setBox(w + 2, h);
  textMesh->layout();
  setSize(w + 2 * kMarginX, h + 2 * kMarginY);
}

void Tooltip::setTitleSubtitleAndText(const String& heading, const String& subtitle,
                                      const String& body) {
  if (heading.isEmpty() || body.isEmpty()) {
    hide();
    return;
  }
  // The subtitle borrows the price text, so priceShown decides whether it is drawn.
  showOnly(!subtitle.isEmpty(), false, true);
  title = heading;
  text = body;
  titleShown = true;
  priceText->setTextFromString(subtitle);
  priceText->layout();
  layoutTitle();
  layoutBody(kUnlimited);
  if (2 * titleWidth() < textWidth()) layoutBody(2 * titleWidth());
  // The subtitle can be wider than the wrapped body. With a title of 100 and a subtitle of 260, a
  // long body wrapped at 200 is laid out again at 260 to use that width.
  if (textWidth() < priceWidth()) layoutBody(priceWidth());
  const int32_t content = std::max({titleWidth(), priceWidth(), textWidth()});
  const int32_t bodyHeight = textHeight();
  textMesh->setBox(content, bodyHeight);
  textMesh->layout();
  setSize(content + 2 * kMarginX, priceHeight() + bodyHeight + titleHeight() + 2 * kMarginY);
}

void Tooltip::showTitleWithResource(const String& heading, const act::Resource& entry) {
  if (heading.isEmpty()) {
    hide();
    return;
  }
  showOnly(false, true, false);
  title = heading;
  titleShown = true;
  layoutTitle();
  // A single resource goes into the income text, so it is measured, placed and drawn as an income.
  setIncomeAmount(entry, *incomeText);
  setSize(std::max(titleWidth(), incomeWidth()) + 2 * kMarginX,
          titleHeight() + incomeHeight() + 2 * kMarginY);
}

void Tooltip::showTitleWithIncome(const String& heading, const act::ResourceList& list) {
  if (heading.isEmpty()) {
    hide();
    return;
  }
  // With no amount in the list the income part stays hidden and the title is still shown.
  showOnly(false, hasAmount(list), false);
  title = heading;
  titleShown = true;
  layoutTitle();
  setIncomeList(*incomeText, list, true);
  setSize(std::max(titleWidth(), incomeWidth()) + 2 * kMarginX,
          titleHeight() + incomeHeight() + 2 * kMarginY);
}

void Tooltip::showTitleWithPrice(const String& heading, const act::ResourceList& prices) {
  // Tested before the heading; an empty heading still hides the box, because setText does so.
  if (!hasAmount(prices)) {
    setText(heading);
    return;
  }
  if (heading.isEmpty()) {
    hide();
    return;
  }
  showOnly(true, false, false);
  title = heading;
  titleShown = true;
  layoutTitle();
  setPriceList(prices, 1, levelContext().level, true);
  setSize(std::max(titleWidth(), priceWidth()) + 2 * kMarginX,
          titleHeight() + std::max(priceHeight(), arrowHeight()) + 2 * kMarginY);
}

void Tooltip::setSize(int32_t w, int32_t h) {
  // The extra pixel leaves the centre at least 1 wide: corners of 12 and 12 give a minimum of 25.
  // The height follows the same rule.
  width = std::max(w, spriteWidth(pieces[kTopLeft]) + spriteWidth(pieces[kTopRight]) + 1);
  height = std::max(h, spriteHeight(pieces[kTopLeft]) + spriteHeight(pieces[kBottomLeft]) + 1);
  layoutFrame();
}

void Tooltip::setPosition(int32_t px, int32_t py) {
  // Skipping is sound after a size change because setSize has already laid the frame out at the
  // current x and y.
  if (px == x && py == y) return;
  x = px;
  y = py;
  layoutFrame();
}

void Tooltip::layoutFrame() {
  // The corner pieces set the border thickness; edges and centre are stretched over what remains.
  const int32_t left = spriteWidth(pieces[kTopLeft]), top = spriteHeight(pieces[kTopLeft]);
  const int32_t right = spriteWidth(pieces[kTopRight]), bottom = spriteHeight(pieces[kBottomLeft]);
  const int32_t innerW = width - left - right, innerH = height - top - bottom;
  place(pieces[kTopLeft], x, y);
  stretch(pieces[kTop], x + left, y, innerW, top);
  place(pieces[kTopRight], x + width - right, y);
  stretch(pieces[kLeft], x, y + top, left, innerH);
  stretch(pieces[kCentre], x + left, y + top, innerW, innerH);
  stretch(pieces[kRight], x + width - right, y + top, right, innerH);
  place(pieces[kBottomLeft], x, y + height - bottom);
  stretch(pieces[kBottom], x + left, y + height - bottom, innerW, bottom);
  place(pieces[kBottomRight], x + width - spriteWidth(pieces[kBottomRight]),
        y + height - spriteHeight(pieces[kBottomRight]));
  const int32_t th = titleHeight();
  const int32_t sw = spriteWidth(separator);
  // The separator spans the whole frame width, margins and borders included.
  place(separator, x, y + th + kSeparatorDrop, sw > 0 ? static_cast<float>(width) / sw : 1.0f, 1.0f);
  // A wrapped title's lines are centred in its box: the widest starts at the margin.
  const int32_t titleShift = titleMesh && titleMesh->wordWrap ? titleMesh->bounds.left : 0;
  // Centres the title between the margins: in a frame of 216, a title of 100 starts at 8 + 50 = 58
  // from the left.
  setMeshPosition(titleMesh, x + kMarginX + (width - 2 * kMarginX - titleWidth()) / 2 - titleShift,
                  y + kMarginY);
  if (titleShown || !textShown) {
    // The cost row under the title, centred in the frame, each part centred in its height.
    const int32_t rowY = y + kMarginY + th;
    const int32_t rowHeight = std::max({priceHeight(), arrowHeight(), incomeHeight()});
    const int32_t row =
        priceWidth() + (arrowShown() ? arrowWidth() + 2 * kArrowGap : 0) + incomeWidth();
    int32_t px = x + (width - row) / 2;
    // Runs left to right through price, arrow and income, with px as the running edge. A part
    // lower than the row is centred in it.
    setMeshPosition(priceText.get(), px, rowY + (rowHeight - priceHeight()) / 2);
    px += priceWidth();
    if (arrowShown()) {
      place(arrow, px + kArrowGap, rowY + (rowHeight - arrowHeight()) / 2);
      px += kArrowGap + arrowWidth() + kArrowGap;
    }
    setMeshPosition(incomeText.get(), px, rowY + (rowHeight - incomeHeight()) / 2);
    // The body starts under the price text, which is where setTitleSubtitleAndText puts its
    // subtitle.
    setMeshPosition(textMesh, x + kMarginX, rowY + priceHeight());
  } else {
    // A lone body is centred by its box rather than its bounds, so setText must have set the final
    // box first.
    setMeshPosition(textMesh, x + (width - textMesh->boxWidth) / 2,
                    y + (height - textMesh->boxHeight) / 2);
  }
}

void Tooltip::update(float dt) {
  if (!isShown()) return;
  for (int32_t i : {kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
    if (pieces[i]) pieces[i]->update(dt);
  }
  // Price, arrow and income are tied to the title here and in draw, so they do not appear without
  // one.
  if (titleShown) {
    if (separator) separator->update(dt);
    titleMesh->layout();
    if (priceShown) priceText->layout();
    if (arrowShown() && arrow) arrow->update(dt);
    if (incomeShown) incomeText->layout();
  }
  if (textShown) textMesh->layout();
}

void Tooltip::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer || !isShown()) return;
  // The frame goes first so that the texts lie over it.
  for (Piece piece : kDrawOrder) {
    if (pieces[piece]) renderer->drawSprite(*pieces[piece]);
  }
  if (titleShown) {
    renderer->drawText(*titleMesh, 1.0f);
    if (separator) renderer->drawSprite(*separator);
    if (priceShown) renderer->drawText(*priceText, 1.0f);
    if (arrowShown() && arrow) renderer->drawSprite(*arrow);
    if (incomeShown) renderer->drawText(*incomeText, 1.0f);
  }
  if (textShown) renderer->drawText(*textMesh, 1.0f);
}

}  // namespace orvu
