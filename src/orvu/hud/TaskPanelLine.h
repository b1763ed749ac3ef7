#pragma once
// One line of the task panel: a check box, the task's text with its counts, and a
// strike line that grows across the text once the task is met while the text
// fades to half strength. The panel places and draws it.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/video/render2d/Sprite.h"

namespace kavrion::ui {
class CheckBox;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class Level;
struct LevelTask;

class TaskPanelLine {
 public:
  static constexpr uint32_t kTextCapacity = 767;  // bytes of the line's text
  static constexpr uint32_t kFrameBox = 22;
  static constexpr uint32_t kFrameCheck = 23;
  static constexpr uint32_t kTextColour = 0xFF422002u;
  static constexpr int32_t kTextWidth = 320;
  static constexpr int32_t kTextHeight = 50;
  static constexpr float kFadePerSecond = 2.0f;
  static constexpr int32_t kScriptedQuest = 0x40015;

  TaskPanelLine();
  ~TaskPanelLine();
  TaskPanelLine(const TaskPanelLine&) = delete;
  TaskPanelLine& operator=(const TaskPanelLine&) = delete;

  // The text of the level's task slot with its counts, and the check mark.
  void setTask(const LevelTask& task, const Level& level, int32_t slot);
  // The frame's step toward met or open, the text's strength and the strike line.
  void update(float dt, bool met);
  // Places the line with its check box's top-left at the point and draws it.
  void drawAt(int32_t x, int32_t y);

  // The line's text as setTask composes it (before the cut to kTextCapacity).
  static kavrion::String composeText(const LevelTask& task, const Level& level, int32_t slot);
  // Whether the task's text gets the not-complete suffix at its progress.
  static bool showsNotComplete(const LevelTask& task);
  // The text cut to at most max bytes, at the end of a whole UTF-8 character.
  static void cutToWholeCharacters(kavrion::String& text, uint32_t max);

  bool shown = false;
  float fade = 0.0f;
  kavrion::ui::CheckBox* checkBox = nullptr;  // owned
  kavrion::ui::Text* text = nullptr;          // owned
  kavrion::video::Sprite strike;
  kavrion::String content;  // what the text shows
};

}  // namespace orvu
