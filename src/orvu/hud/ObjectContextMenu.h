#pragma once
// The menu of an object's actions that a click opens: a centre sprite over the
// object with a ring of up to six buttons, one per shown action, and, while the
// pointer rests on a production button of a construction, a small panel with the
// first cost and the first yield. The level screen's route (LevelInputRoute)
// opens it when the level asks and reads back the object it is open for and the
// action the player chose (on a release over an affordable button), which it
// orders on the object through the level.
#include <cstdint>
#include <memory>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/render2d/Sprite.h"
#include "orvu/hud/ContextMenuButton.h"

namespace kavrion::video {
class TextMesh;
}

namespace orvu {

class GameLevelObject;
class Level;
class LevelConstruction;

class ObjectContextMenu : public kavrion::video::Sprite {
 public:
  static constexpr int32_t kButtonCount = 6;
  static constexpr uint32_t kFrameCentre = 24;
  static constexpr uint32_t kFrameInfoBackdrop = 25;
  static constexpr uint32_t kFrameInfoFrame = 26;
  static constexpr uint32_t kFrameSeparator = 27;  // of "interface/common"
  static constexpr float kOpeningSeconds = 0.25f;
  static constexpr int32_t kCloseRadius = 120;  // a release farther out closes
  static constexpr int32_t kEdgeTurn = 152;     // closer to an edge turns the ring
  static constexpr float kStep = 0.52359878f;   // pi / 6 between buttons
  // The order in which shown actions take the buttons.
  static constexpr uint32_t kFillOrder[] = {256, 512, 1024, 2048, 4096, 8192, 16384, 32768,
                                            4,   8,   16};

  ObjectContextMenu();
  ~ObjectContextMenu() override;
  ObjectContextMenu(const ObjectContextMenu&) = delete;
  ObjectContextMenu& operator=(const ObjectContextMenu&) = delete;

  // Opens on the object (holding a reference) at its action-button point; the
  // same object again changes nothing.
  void open(GameLevelObject* target);
  // Plays the close sound when open, then forgets the object and the choice.
  void close();
  // With the view pointer of the input system.
  void update(float dt);
  // With a view pointer; a release counts whether or not it lies on the menu.
  void update(float dt, const kavrion::Point& pointer);
  void draw();
  // The button holding the action, or null.
  ContextMenuButton* findButton(uint32_t action);

  // Buttons with an action, plus one empty step after the production buttons
  // when other actions follow them.
  int32_t countSteps() const;
  // The angle of the first step: the steps centred on straight up, turned a
  // quarter away from an edge closer than 152 pixels.
  float startAngle() const;
  // The level of the object; null when closed.
  Level* level() const;
  // The menu is alive: a level (and its route) may outlive the menu.
  static bool exists(const ObjectContextMenu* menu);

  GameLevelObject* object = nullptr;  // counted; null while closed
  uint32_t hoveredAction = 0;
  uint32_t chosenAction = 0;  // 0 until the player picks one
  float openingTimer = 0.0f;  // seconds
  bool infoShown = false;
  kavrion::Point point;  // the menu's view point

  kavrion::video::Sprite infoBackdrop;
  kavrion::video::Sprite infoFrame;
  kavrion::video::Sprite separator;
  std::unique_ptr<kavrion::video::TextMesh> title;
  std::unique_ptr<kavrion::video::TextMesh> costGlyph;
  std::unique_ptr<kavrion::video::TextMesh> costAmount;
  std::unique_ptr<kavrion::video::TextMesh> gainGlyph;
  std::unique_ptr<kavrion::video::TextMesh> gainAmount;
  std::unique_ptr<ContextMenuButton> buttons[kButtonCount];

 private:
  // The title, the two columns and the separator around the menu's point.
  void layoutInfo();
  // The panel for a production action of a construction under the pointer: its
  // tooltip text for the action, the first cost and the first yield.
  void fillInfo(LevelConstruction& construction, const ContextMenuButton& button, bool affordable,
                float dt);
  // The menu's view point and every button's, for the log.
  void logButtons() const;
};

}  // namespace orvu
