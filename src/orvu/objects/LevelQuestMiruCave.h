#pragma once
// The cave the creatures' ghosts come from until it is sealed: it flashes at
// each ghost its spawn places send, and a finished repair stops them.
#include <cstdint>

#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class GhostSpawnPlace;

class LevelQuestMiruCave : public LevelConstruction {
 public:
  static constexpr uint32_t kSpawnPlaces = 4;
  static constexpr int32_t kLinkDistanceSquared = 6;  // cells
  static constexpr const char* kFlashAtlas = "buildings/quest_objects1.tai";
  static constexpr uint32_t kFlashFrames[2] = {20, 23};  // by substate
  static constexpr uint32_t kRepairIcon = 44, kRepairIconDisabled = 45;

  using LevelConstruction::LevelConstruction;
  LevelQuestMiruCave(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                     const kavrion::Point& cell);
  // Lets go of the spawn places.
  ~LevelQuestMiruCave() override;
  static LevelQuestMiruCave* createFromXml(const pugi::xml_node& node);

  // Links the spawn places nearby once, then flashes at their spawns.
  void tick(float dt) override;
  // Sealed: scenery, and its spawn places stop.
  void finishAction() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;
  // "tooltip_mirucave", "_action" appended while repair is shown.
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;

  kavrion::video::Sprite flash;
  bool linked = false;
  GhostSpawnPlace* spawnPlaces[kSpawnPlaces] = {};  // counted
};

}  // namespace orvu
