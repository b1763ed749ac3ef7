#pragma once
// The stone doors of the column quest: a lamp for each of the four ball columns
// lights while its column holds its ball; once every column found is done the
// doors open.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelDecoration.h"

namespace orvu {

class LevelQuestColumnWithBall;

class Level20Doors : public LevelDecoration {
 public:
  static constexpr uint32_t kLamps = 4;
  static constexpr const char* kLampAtlas = "buildings/quest_objects1.tai";
  static constexpr uint32_t kLampFrame = 11, kGlowFrame = 27;  // + lamp index
  static constexpr const char* kOpenAnimation = "doors_open";
  // The column type that lights each lamp.
  static const char* const kColumnTypes[kLamps];

  using LevelDecoration::LevelDecoration;
  // Closed with dark lamps; a non-zero subtype starts open.
  Level20Doors(const char* type, uint32_t subtype, const kavrion::Point& cell);
  // Lets go of the columns.
  ~Level20Doors() override;
  static Level20Doors* createFromXml(const pugi::xml_node& node);

  // Finds the columns, fades the lamps with them and opens once all are done.
  void update(float dt) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  // The time all doors share (every doors object advances it).
  static float sharedTime;

  LevelQuestColumnWithBall* columns[kLamps] = {};  // counted
  kavrion::video::Sprite lamps[kLamps];
  kavrion::video::Sprite glows[kLamps];
  bool open = false;

 private:
  void setColumn(uint32_t index, LevelQuestColumnWithBall* column);
};

}  // namespace orvu
