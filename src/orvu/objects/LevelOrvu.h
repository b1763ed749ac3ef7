#pragma once
// The ghost-zapping statue: while it stands intact and idle it watches a square
// of cells around itself, flashes at a flying or attacking ghost inside and, a
// moment later, takes lives off it. Its grade sets reload time, reach and power;
// pointing at it for a while shows the square it guards.
#include <cstdint>

#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/CellAreaFrame.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

class LevelGhost;

class LevelOrvu : public LevelConstruction {
 public:
  static constexpr uint32_t kFirstFlashFrame = 169;  // 169..171: the lightning
  static constexpr float kFlashSeconds = 1.5f;
  static constexpr float kStrikeAt = 0.33f;  // of the flash
  static constexpr int32_t kImmunityArtefact = 15;

  LevelOrvu(const char* type, uint32_t grade, bool destroyed, int32_t substate,
            const kavrion::Point& cell);
  static LevelOrvu* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  void tick(float dt) override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  void finishAction() override;
  void draw(int32_t layer) override;
  // Nothing while the current user wears the immunity artefact.
  bool damage(float amount) override;
  // The construction's grade, then the grade's protection record.
  void setGrade(uint32_t value) override;

  // The guarded square: columns c - area - 1 .. c + area, rows likewise.
  kavrion::Point areaTopLeft() const;
  kavrion::Point areaBottomRight() const;
  bool guardsCell(const kavrion::Point& ghostCell) const;
  // Among the level's flying and attacking ghosts in the square: one a shot kills
  // (the most lives), else the nearest. Sets the reload countdown when found.
  void searchTarget();
  // The level forgets a ghost it removes.
  void forgetGhost(const LevelGhost* ghost);

  kavrion::video::Sprite flash;
  CellAreaFrame areaFrame;
  float areaHoverTimer = 0.0f;
  int32_t area = 3;
  float reloadCountdown = 0.0f;
  float reloadTime = 0.0f;
  int32_t power = 0;
  LevelGhost* target = nullptr;  // not owned
  float flashTimer = 0.0f;

 private:
  void applyProtectionRecord();
  void updateFlash();
  void resetAfterAction();
};

}  // namespace orvu
