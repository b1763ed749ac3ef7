#pragma once
// The flood water over a level: the cells it covers and whether it is still
// there. While present, its cells cannot be walked and the objects on them are
// flooded; once pumped out the overlay fades away over two seconds.
#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "orvu/data/CellFlags.h"

namespace kavrion::game::strategy {
class WaterCaustics;
}
namespace kavrion::video {
class Sprite;
class TextureAtlas;
}  // namespace kavrion::video

namespace orvu {

class Level;

class LevelWaterLayer {
 public:
  LevelWaterLayer() = default;
  ~LevelWaterLayer();
  LevelWaterLayer(const LevelWaterLayer&) = delete;
  LevelWaterLayer& operator=(const LevelWaterLayer&) = delete;

  bool isWaterCell(int32_t cell) const { return tiles.get(cell); }
  // Drains the flood of the level that owns the layer: its cells become walkable
  // (the navigation is rebuilt) and the overlay fades out. Nothing without water.
  void pumpOut(Level& owner);
  // The overlay's alpha: whole while the water is there, then the fade, with the
  // navigation rebuilt each fading frame; its caustics follow the level's.
  void update(Level& owner, float dt);
  // The overlay, then its caustics when the level has caustics; nothing once it
  // has faded out.
  void draw(bool levelCaustics);
  // Owns the atlas (null: no overlay); keeps the position.
  void setSprite(kavrion::video::TextureAtlas* atlas);
  void setTranslation(const kavrion::Point& at);
  // The overlay from the sprite name at the translation, and its caustics over
  // the mask when there is one.
  void loadPictures();
  // Still drawn: water present or fading out.
  bool isShown() const { return waterPresent || fade >= 0.0f; }

  bool waterPresent = true;
  float fade = -1.0f;  // from 1 down while the overlay fades out; -1 when not fading
  CellFlags tiles;
  // From the level file: the overlay's atlas, its mask and where it is drawn.
  kavrion::String spriteName;
  kavrion::String maskName;
  kavrion::Point translation;
  kavrion::Point frameSize;
  // The covered rectangle as fractions of the 1366 x 768 level.
  float coverLeft = 0.0f, coverTop = 0.0f, coverRight = 0.0f, coverBottom = 0.0f;
  kavrion::video::Sprite* sprite = nullptr;                    // owned
  kavrion::game::strategy::WaterCaustics* caustics = nullptr;  // owned; its own, over the water

 private:
  void updateCover();
};

}  // namespace orvu
