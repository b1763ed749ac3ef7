#pragma once
// The mouse cursor: with the setting "game_cursor" off the window's system cursor
// (arrow, or the hand over what the player can click; blank while the pointer is
// away); with it on the system cursor is blank and the game draws its own, frame 0
// the arrow, 1 the hand, 2 over a ghost, and a flash with an overlay when a ghost
// is zapped.
#include <cstdint>

#include "kavrion/game/CursorState.h"

namespace kavrion::video {
class IRender2D;
class Sprite;
}  // namespace kavrion::video
namespace kavrion::windowsystem {
class Window;
}

namespace orvu {

// What lies under the pointer (the level's cursor kinds).
enum CursorKind : int32_t {
  kCursorKindNone = 0,
  kCursorKindAction = 1,  // an object the player can act on
  kCursorKindGhost = 2,
  kCursorKindZap = 3,  // the button pressed over a ghost
};

class CursorPresenter : public kavrion::game::CursorPresenter {
 public:
  static constexpr const char* kAtlas = "interface/cursors";
  static constexpr const char* kFlashAtlas = "interface/cursor_flash";
  static constexpr const char* kFlashAnimation = "flash";
  static constexpr uint32_t kArrowFrame = 0;
  static constexpr uint32_t kHandFrame = 1;
  static constexpr uint32_t kGhostFrame = 2;
  static constexpr uint32_t kOverlayFrame = 3;

  // The window is not owned; the system cursor is used unless "game_cursor" is on.
  explicit CursorPresenter(kavrion::windowsystem::Window* window);
  ~CursorPresenter() override;
  CursorPresenter(const CursorPresenter&) = delete;
  CursorPresenter& operator=(const CursorPresenter&) = delete;

  void draw() override;
  void draw(kavrion::video::IRender2D& renderer);
  void update(float dt, kavrion::game::CursorState& state) override;

  // Whether the flash of a zap plays.
  bool flashing() const;

  bool useSystemCursor = true;
  kavrion::windowsystem::Window* window;
  kavrion::video::Sprite* cursor = nullptr;  // null when the atlas is missing
  kavrion::video::Sprite* overlay = nullptr;
  kavrion::video::Sprite* flash = nullptr;

 protected:
  // The window's system cursor by engine id (tests record it).
  virtual void setSystemCursor(uint32_t id);

 private:
  bool visible_ = false;
};

}  // namespace orvu
