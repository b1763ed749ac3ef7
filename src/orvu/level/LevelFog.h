#pragma once
// The level's fog of war: one fogged flag per cell, drawn as a scrolling,
// semi-transparent textured grid. Active fog fighters clear the cells of their
// anti-fog ellipse and thin the fog near them. Fogged cells block walking and
// fogged objects offer no actions.
#include <array>
#include <cstddef>
#include <cstdint>

#include "orvu/data/CellFlags.h"

namespace kavrion::video {
class GridMesh;
}

namespace orvu {

class Level;

class LevelFog {
 public:
  static constexpr uint32_t kColumns = 58;  // the grid's vertices
  static constexpr uint32_t kRows = 33;
  static constexpr int32_t kVertexStep = 24;  // level pixels between vertices
  static constexpr size_t kShapingFighters = 64;

  // Nothing fogged until the first recompute.
  explicit LevelFog(Level& owner);
  ~LevelFog();
  LevelFog(const LevelFog&) = delete;
  LevelFog& operator=(const LevelFog&) = delete;

  bool isCellFogged(int32_t cell) const { return cells.get(cell); }
  // Every cell fogged, then cleared around the level's active fog fighters; the
  // first 64 of them thin the vertices near them. The caller rebuilds the
  // navigation.
  void recompute();
  // The texture drifts slowly to the left.
  void scroll(float dt);
  // The grid over "levels/fog.dds", made at the first draw with a renderer.
  void draw();

  uint8_t vertexAlpha(uint32_t column, uint32_t row) const { return alphas_[row * kColumns + column]; }

  CellFlags cells;
  // From the level file's settings; the colour's alpha byte is not used.
  float opacity = 0.95f;
  uint32_t colour = 0xFFFFFFu;
  float offsetU = 0.0f, offsetV = 0.0f;

 private:
  void applyToMesh();

  Level& level_;
  std::array<uint8_t, kColumns * kRows> alphas_{};
  kavrion::video::GridMesh* mesh_ = nullptr;  // owned
  bool meshTried_ = false;
};

}  // namespace orvu
