#pragma once
// The story constructions a level's quests count: the ceremonial area, the burning hut,
// the quest door and the bridges.
#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {

// Workers pray on it; it becomes a decoration (and may start clearing fog) once
// the rite is done.
class LevelCeremonialArea : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static constexpr const char* kFireEmitter = "particles/ceremonialarea_fire.emt";
  static constexpr const char* kLightEmitter = "particles/ceremonialarea_light.emt";
  static constexpr uint32_t kFirstPrayPoint = 4;  // the type's fifth and sixth points

  LevelCeremonialArea(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelCeremonialArea* createFromXml(const pugi::xml_node& node);

  // A fog fighter clears no fog before its rite is done.
  void loadXML(const pugi::xml_node& node) override;
  void update(float dt) override;
  bool progressAction(uint32_t action, float dt) override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  void finishAction() override;
  std::vector<kavrion::game::strategy::ActionPoint>& getActionPoints(uint32_t action) override;
  // The construction's, and prayer while intact (and the type has its points).
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void clearActionPoints() override;
  uint32_t updateActionPoints() override;
  void draw(int32_t layer) override;
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;

  kavrion::video::Sprite glow;
  kavrion::particlesystem::Emitter fires[2];
  kavrion::particlesystem::Emitter light;
  std::vector<kavrion::game::strategy::ActionPoint> prayPoints;
  bool praying = false;

 private:
  void stopEmitters();
  void offerPrayer();
};

// The hut that burns on its level: two stop_fire jobs put it out, then it can be
// repaired.
class Level10QuestHut : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static constexpr const char* kFireEmitter = "particles/hut_fire.emt";

  Level10QuestHut(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                  const kavrion::Point& cell);
  static Level10QuestHut* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  void finishAction() override;
  // stop_fire alone while fires are left.
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;

  // The button for what comes next and the fire for the fires left.
  void applyFireState();

  kavrion::particlesystem::Emitter fire;
  uint32_t firesLeft = 2;
};

// A door the level's script blows open; a player's order of it is taken back.
class Level30QuestDoor : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static constexpr const char* kExplosionEmitter = "particles/explosion.emt";
  static constexpr const char* kBangSound = "sound/lvl30_bang.ogg";
  static constexpr const char* kOpenAnimation = "doors30_open";
  static constexpr float kBlastDelay = 4.0f;  // seconds from the script's start
  static constexpr float kShakeFall = 0.6f;   // shake lost per second

  Level30QuestDoor(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                   const kavrion::Point& cell);
  static Level30QuestDoor* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  // No regeneration: a running default action is handed back to the level.
  void tick(float dt) override;
  void startAction(uint32_t action) override;
  void stopAction() override;
  uint32_t getAvailableActions() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;
  bool getTooltip(kavrion::String* text, TooltipResource* resource, uint32_t action) override;

  // A decoration without its button.
  void becomeScenery();

  bool blown = false;       // the blast went off
  float blastDelay = 0.0f;  // seconds
  float shake = 0.0f;
  float savedCameraX = 0.0f;
  kavrion::particlesystem::Emitter explosion;
};

// A construction that workers walk over once it stands; repaired at a price of its
// own, shifted along its axis.
class LevelBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  LevelBridge(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell,
              float shift);
  // Also "shift" and the "cost" child (with artefact 3 at 90 %).
  static LevelBridge* createFromXml(const pugi::xml_node& node);

  // "shift" always, "cost" when any amount is set, then the construction's.
  bool saveXML(pugi::xml_node& node) override;
  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // A repaired bridge is walkable scenery; the navigation follows.
  void finishAction() override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  // The type's first two action points, moved back by the shift along the axis.
  void placeBridgePoints();

  float shift = 0.0f;  // 0..1 cell steps along the bridge
  bool horizontal = true;
  kavrion::game::strategy::ActionCost ownRepair;
};

// A bridge the level's script lays: it fades in with a splash and can be walked.
class LevelQuestBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  static constexpr const char* kSplashEmitter = "particles/quest_bridge_splash.emt";

  LevelQuestBridge(const char* type, uint32_t grade, bool destroyed, const kavrion::Point& cell);
  static LevelQuestBridge* createFromXml(const pugi::xml_node& node);

  void update(float dt) override;
  // Any action lays it; no worker comes.
  void startAction(uint32_t action) override;
  void setScreenPosition(const kavrion::Point& point) override;
  void draw(int32_t layer) override;

  bool horizontal = true;
  kavrion::particlesystem::Emitter splash;
  float fadeTime = 0.0f;  // seconds since it was laid
  bool placed = false;
};

// The script's bridge of its level: it plays "<type>_<substate>" when laid.
class Level26QuestBridge : public LevelConstruction {
 public:
  using LevelConstruction::LevelConstruction;
  Level26QuestBridge(const char* type, uint32_t grade, bool destroyed, int32_t substate,
                     const kavrion::Point& cell);
  static Level26QuestBridge* createFromXml(const pugi::xml_node& node);

  void startAction(uint32_t action) override;
  void draw(int32_t layer) override;

  bool placed = false;
};

// A shift from a level file: 0 when it is not a finite number.
float finiteShift(float value);

}  // namespace orvu
