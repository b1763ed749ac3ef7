// orvu::TaskPanelLine: the task's text with its counts, the check mark, the fade and the strike
// line.
#include "orvu/hud/TaskPanelLine.h"

#include <algorithm>

#include "kavrion/core/Localization.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelTask.h"

namespace orvu {
namespace {

using kavrion::String;

// Turns a level task into one panel line and animates its completion. setTask composes the
// localized text with its counts, cuts it to capacity, fits it to the line's width and sets the
// check mark. update then moves a single fade value between 0 and 1, from which both the text's
// opacity and the strike's length and opacity follow. drawAt places the three parts around one
// point, so positions last set elsewhere do not matter.
constexpr int32_t kTaskClassMask = 0xF0000;
constexpr int32_t kClassSpent = 0x20000;
constexpr int32_t kClassBuilding = 0x30000;
constexpr int32_t kClassQuest = 0x40000;
constexpr int32_t kClassDrops = 0x50000;

// UTF-8 bytes after a character's first have the form 10xxxxxx, which the mask 0xC0 isolates.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TaskPanelLine::TaskPanelLine()
    : checkBox(
          new kavrion::ui::CheckBox(kavrion::video::TextureAtlas::load("interface/ingame_new"))),
      text(new kavrion::ui::Text(kavrion::video::getFont("candarab32"))),
      strike(kavrion::video::TextureAtlas::load("interface/common")) {
  // The unchecked look takes the plain box in each state and the checked look takes the ticked
  // one, so disabling the box below does not change its frame.
  for (int32_t state = 0; state < kavrion::ui::CheckBox::kStateCount; ++state) {
    checkBox->setFrame(kFrameBox, state, false);
    checkBox->setFrame(kFrameCheck, state, true);
  }
  checkBox->enable = false;  // it shows the task's state, the player cannot tick it
  checkBox->updateState();
  text->width = kTextWidth;
  text->height = kTextHeight;
  text->pitchX = text->pitchY = 0;
  text->enabledColour = text->disabledColour = kTextColour;
  text->alignment = kavrion::video::kAlignLeft | kavrion::video::kAlignMiddle;
  // Rows stand closer than two lines: a long task shrinks onto one line instead.
  text->wordWrap = false;
  text->updateState();
  strike.setFrame(0);
  if (const kavrion::video::TextureAtlasImage* image = strike.currentImage()) {
    // With the pivot at half height, drawAt can give the text's middle as the strike's y.
    strike.pivotY = image->height / 2;
  }
  strike.alpha = 0;
}

TaskPanelLine::~TaskPanelLine() {
  checkBox->release();
  text->release();
}

bool TaskPanelLine::showsNotComplete(const LevelTask& task) {
  // The class sits in bits 16 to 19: 0x40015 masks to 0x40000, a quest, and is then excluded by
  // its full code.
  const int32_t taskClass = task.code & kTaskClassMask;
  const bool counted = taskClass == kClassSpent || taskClass == kClassBuilding ||
                       taskClass == kClassDrops ||
                       (taskClass == kClassQuest && task.code != kScriptedQuest);
  // With a target of 5, progress 3 gets the suffix, while 0 and 5 do not.
  return counted && task.progress > 0 && task.progress < task.target;
}

String TaskPanelLine::composeText(const LevelTask& task, const Level& level, int32_t slot) {
  String key(level.name);
  key.append("_task%1");
  // Slots count from 0 but the localization keys count from 1.
  key.argInt(slot + 1, 2, '0');
  String composed(kavrion::localization::getString(key.c_str()));
  // The suffix joins before the replacements, so a count token inside it is filled in too.
  if (showsNotComplete(task)) composed += kavrion::localization::getString("task_not_complette");
  composed.replaceAll("%COUNT%", hud::amountText(task.target).c_str());
  // Past its target a task has nothing left to gather.
  const int32_t left = task.progress < task.target ? task.target - task.progress : 0;
  composed.replaceAll("%LEFT_COUNT%", hud::amountText(left).c_str());
  return composed;
}

void TaskPanelLine::cutToWholeCharacters(String& line, uint32_t max) {
  if (line.length() <= max) return;
  // line[end] is the first byte to be dropped. If it continues a character, the cut moves back to
  // that character's start: "abc" plus a two-byte letter, cut to 4 bytes, leaves "abc".
  uint32_t end = max;
  while (end > 0 && isContinuationByte(line[end])) --end;
  line.erase(end, line.length() - end);
}

void TaskPanelLine::setTask(const LevelTask& task, const Level& level, int32_t slot) {
  shown = task.code != 0;
  content = composeText(task, level, slot);
  cutToWholeCharacters(content, kTextCapacity);
  if (kavrion::video::TextMesh* block = text->getTextBlock()) {
    fitTextToBox(*block, content, kTextWidth);
    text->scale = block->scale;  // kept through the fade's state updates
  }
  // The check mark changes here, not in update, so it waits for the next setTask even though the
  // fade follows met directly.
  checkBox->checked = task.progress >= task.target;
  checkBox->updateState();
}

void TaskPanelLine::update(float dt, bool met) {
  // At 2 per second a full fade takes half a second, and it runs backwards if the task becomes
  // unmet again.
  fade = std::clamp(fade + (met ? kFadePerSecond : -kFadePerSecond) * dt, 0.0f, 1.0f);
  checkBox->update(dt, kavrion::ui::kFarCursor);
  kavrion::video::Color colour = text->enabledColour;
  // Fade 0 gives alpha 255 and fade 1 gives 127.
  colour.setAlpha(static_cast<uint8_t>((1.0f - fade / 2.0f) * 255.0f));
  text->enabledColour = text->disabledColour = colour;
  text->updateState();
  text->update(dt, kavrion::ui::kFarCursor);
  // An unmet task loses its strike at once, while its text brightens gradually.
  strike.alpha = met ? static_cast<uint8_t>(fade * 255.0f) : 0;
  if (fade > 0.0f) {
    const kavrion::video::TextMesh* block = text->getTextBlock();
    const float laidOut = block ? static_cast<float>(block->bounds.width()) : 0.0f;
    // The scale is the laid-out text width in pixels times the fade: a 200-pixel text at fade 0.5
    // gives 100. A missing text block gives 0.
    strike.scaleX = std::max(laidOut, 0.0f) * fade;
    strike.scaleY = 1.0f;
  }
  strike.update(dt);
}

void TaskPanelLine::drawAt(int32_t x, int32_t y) {
  checkBox->setPosition({x, y});
  const int32_t textX = x + checkBox->width + 5;
  // Centres the text on the check box: a 30-pixel box beside a 50-pixel text puts the text 10
  // pixels higher than the box.
  const int32_t textY = y + (checkBox->height - text->height) / 2;
  text->setPosition({textX, textY});
  strike.positionX = textX;
  strike.positionY = textY + text->height / 2;
  checkBox->draw();
  text->draw();
  // Drawn last so that the strike lies over the text.
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    renderer->drawSprite(strike);
  }
}

}  // namespace orvu
