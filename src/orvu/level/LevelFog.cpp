// orvu::LevelFog: the fogged cells from the fog fighters, the scroll and the textured grid's draw.
#include "orvu/level/LevelFog.h"

#include <algorithm>
#include <vector>

#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/GridMesh.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/level/Level.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;

constexpr float kClearDistance = 0.2f;
constexpr float kEdgeSlope = 1.2f;
constexpr float kScrollSpeedU = -0.01f;
constexpr float kTextureSpanU = 1.4f;
constexpr float kTextureSpanV = 2.0f;

// The value is truncated to a whole number before the clamp, so 232.56 gives 232.
uint8_t alphaByte(float value) { return uint8_t(std::clamp(int32_t(value), 0, 255)); }

// Into (-1, 1).
float wrapOffset(float offset) {
  while (offset >= 1.0f) offset -= 1.0f;
  while (offset <= -1.0f) offset += 1.0f;
  return offset;
}

}  // namespace

LevelFog::LevelFog(Level& owner) : level_(owner) {}

LevelFog::~LevelFog() { delete mesh_; }

void LevelFog::recompute() {
  // Starting from full fog lets it return where a fighter has gone since the last call.
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) cells.set(i, true);
  std::vector<const GameLevelObject*> shaping;
  for (const GameLevelObject* object : level_.objects) {
    if (!object->fogFighter) continue;
    // The limit concerns the thinning of the mesh; fighters past it still clear their cells below.
    if (shaping.size() < kShapingFighters) shaping.push_back(object);
    const act::CellRect rect = object->getAntiFogRect();
    if (rect.left > rect.right || rect.top > rect.bottom) continue;
    // Anti-fog extents are clamped to 64 cells, so the rectangle stays small.
    for (int32_t row = std::max(rect.top, 0); row <= std::min(rect.bottom, LevelGrid::kRowCount - 1);
         ++row) {
      for (int32_t column = rect.left; column <= rect.right; ++column) {
        // The rows begin at different columns, so a rectangle can reach past the grid. cellIndex
        // answers 0 for such a position, and without this test cell 0 would lose its fog.
        if (!LevelGrid::isInside(column, row)) continue;
        const int32_t cell = LevelGrid::cellIndex(column, row);
        // The rectangle is only a bound, the object decides cell by cell. Cells already cleared by
        // another fighter skip that question.
        if (cells.get(cell) && object->isCellInAntiFog({column, row})) cells.set(cell, false);
      }
    }
  }
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      const kavrion::Vector2 at = LevelGrid::fractionalCoordsAt(
          {int32_t(column) * kVertexStep, int32_t(row) * kVertexStep});
      // Starting at 1 caps the distance. A vertex far from the fighters gets (1 - 0.2) * 1.2 =
      // 0.96, which at an opacity of 0.95 makes an alpha of 232.
      float d = 1.0f;
      for (const GameLevelObject* fighter : shaping) {
        // At this distance the vertex is already fully clear, so further fighters cannot change
        // it.
        if (d <= kClearDistance) break;
        d = std::min(d, fighter->getAntiFogDistance(at));
      }
      const float thinning = std::clamp((d - kClearDistance) * kEdgeSlope, 0.0f, 1.0f);
      alphas_[row * kColumns + column] = alphaByte(thinning * opacity * 255.0f);
    }
  }
  applyToMesh();
}

void LevelFog::scroll(float dt) {
  // The offsets move on even before the mesh exists; draw then picks up the current ones.
  offsetU = wrapOffset(offsetU + kScrollSpeedU * dt);
  offsetV = wrapOffset(offsetV);
  if (!mesh_) return;
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      mesh_->setVertexTexCoord(column, row, offsetU + float(column) * kTextureSpanU / kColumns,
                               offsetV + float(row) * kTextureSpanV / kRows);
    }
  }
}

void LevelFog::applyToMesh() {
  if (!mesh_) return;
  const uint32_t rgb = colour & 0xFFFFFFu;
  for (uint32_t row = 0; row < kRows; ++row) {
    for (uint32_t column = 0; column < kColumns; ++column) {
      // The computed alpha takes the top byte, above the level's red, green and blue.
      mesh_->setVertexColour(column, row, uint32_t(vertexAlpha(column, row)) << 24 | rgb);
    }
  }
}

void LevelFog::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Leaving before meshTried_ is set lets a later draw with a renderer still build the mesh.
  if (!renderer) return;
  if (!meshTried_) {
    // Set before loading, so that a missing texture is not looked for again in every frame.
    meshTried_ = true;
    if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load("levels/fog.dds")) {
      mesh_ = new kavrion::video::GridMesh(atlas);
      for (uint32_t row = 0; row < kRows; ++row) {
        for (uint32_t column = 0; column < kColumns; ++column) {
          mesh_->setVertexPosition(column, row, float(int32_t(column) * kVertexStep),
                                   float(int32_t(row) * kVertexStep), 0.0f);
        }
      }
      // recompute may have run before the mesh existed, so its alphas are brought over now. The
      // scroll by zero seconds fills in the texture coordinates without moving them.
      applyToMesh();
      scroll(0.0f);
    }
  }
  if (mesh_) renderer->drawGridMesh(*mesh_);
}

}  // namespace orvu
