// orvu::CellAreaFrame: the fade over the tuning's times and the pieces cell by cell.
#include "orvu/objects/CellAreaFrame.h"

#include <algorithm>
#include <cmath>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/GameData.h"
#include "orvu/data/LevelGrid.h"

namespace orvu {

float fadeStep(float alpha, bool in, float rate, float dt) {
  const float target = in ? 1.0f : 0.0f;
  // Written as a negation so that a NaN rate, which fails every comparison, also jumps to the
  // target.
  if (!(rate > 0.0f) || std::isinf(rate)) return target;
  const float next = alpha + (in ? dt : -dt) * rate;
  if (!(next > 0.0f)) return 0.0f;  // a NaN alpha or step ends faded out
  return next < 1.0f ? next : 1.0f;
}

CellAreaFrame::CellAreaFrame()
    : Sprite(kavrion::video::TextureAtlas::load("interface/ingame_new")) {
  alpha = 0;
}

void CellAreaFrame::update(float dt) {
  const Tuning& tuning = GameData::tuning();
  // The fade runs on the float frameAlpha and is then handed to the sprite. show() and hide() only
  // flip the flag, so reversing halfway continues from the present value.
  frameAlpha = fadeStep(frameAlpha, shown,
                        shown ? tuning.orvuAreaAppearRate : tuning.orvuAreaDisappearRate, dt);
  setAlpha(frameAlpha);
}

// Three pieces to a row group, left, middle, right, in three groups. In a rectangle from (2, 3) to
// (5, 6), the cell (3, 4) gets 136 + 3 + 1 = 140 and the corner (5, 6) gets 136 + 6 + 2 = 144.
uint32_t CellAreaFrame::frameFor(int32_t column, int32_t row, const kavrion::Point& topLeft,
                                 const kavrion::Point& bottomRight) {
  uint32_t base = kFirstFrame + 3;  // the rows between
  if (row == topLeft.y) {
    base = kFirstFrame;
  } else if (row == bottomRight.y) {
    base = kFirstFrame + 6;
  }
  // The left edge is tested before the right one, so a rectangle one column wide shows left
  // pieces.
  if (column == topLeft.x) return base;
  return column == bottomRight.x ? base + 2 : base + 1;
}

void CellAreaFrame::draw(const kavrion::Point& topLeft, const kavrion::Point& bottomRight) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!(frameAlpha > 0.0f) || !renderer) return;
  // Only the grid's own cells are visited, however far the rectangle reaches.
  const int32_t lastRow = std::min(bottomRight.y, LevelGrid::kRowCount - 1);
  for (int32_t row = std::max(topLeft.y, 0); row <= lastRow; ++row) {
    const LevelGrid::Row* cells = LevelGrid::row(row);
    if (!cells) continue;
    // Each grid row has its own first column and length, so the span is cut per row. frameFor
    // still gets the uncut corners, so a side lying off the grid leaves no border on the cells at
    // the grid's rim.
    const int32_t first = std::max(topLeft.x, cells->firstColumn);
    const int32_t last = std::min(bottomRight.x, cells->firstColumn + cells->cells - 1);
    for (int32_t column = first; column <= last; ++column) {
      if (!LevelGrid::isInside(column, row)) continue;
      setFrame(frameFor(column, row, topLeft, bottomRight));
      const kavrion::Point origin = LevelGrid::cellOrigin(LevelGrid::cellIndex(column, row));
      // One sprite serves all cells, so its frame and position must be set before each draw.
      positionX = origin.x;
      positionY = origin.y;
      renderer->drawSprite(*this);
    }
  }
}

}  // namespace orvu
