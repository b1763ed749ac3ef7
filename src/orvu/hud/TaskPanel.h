#pragma once
// The panel of the level's three tasks at the bottom right: a title with the level
// number and one line per task, the lines sharing an 80-pixel band (a task without
// a code takes no row). The hover tooltip reads the panel's rectangle.
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "kavrion/core/String.h"
#include "kavrion/ui/Window.h"
#include "orvu/hud/TaskPanelLine.h"

namespace kavrion::ui {
class Image;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class TaskPanel : public kavrion::ui::Window {
 public:
  static constexpr int32_t kLines = 3;
  static constexpr uint32_t kFrameBackground = 21;
  static constexpr int32_t kBand = 80;  // pixels the lines share
  static constexpr int32_t kBandTop = 56;
  static constexpr int32_t kLineX = 45;

  TaskPanel();
  ~TaskPanel() override;

  // The panel with the far pointer, then each line from the running level; the
  // window's own update stays callable beside it.
  using kavrion::ui::Window::update;
  void update(float dt);
  // The panel (background and title), then the shown lines in their rows.
  void draw() override;

  // The title of a level index: "ingame_lvl_handle" with its number.
  static kavrion::String titleFor(int32_t levelIndex);
  // The title on the tab, shrunk when it is wider: "Level 27" shows whole.
  void setTitle(const kavrion::String& text);
  static constexpr int32_t kTitleWidth = 124;
  // The y offsets in the panel of the rows of n shown lines.
  static int32_t rowOffset(int32_t n, int32_t row) { return kBandTop + kBand / n / 2 + row * (kBand / n); }

  kavrion::ui::Image* background = nullptr;  // child
  kavrion::ui::Text* title = nullptr;        // child of the background
  TaskPanelLine lines[kLines];
};

}  // namespace orvu
