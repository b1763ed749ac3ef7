// orvu::TaskPanel: the title, the lines from the level's tasks and their rows.
#include "orvu/hud/TaskPanel.h"

#include "kavrion/core/Localization.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/LevelNumber.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

// Builds the level's task panel and feeds its lines from the running level. The constructor hangs
// the background image on the window and the title on that image, and the panel takes its size
// from the image. On update, a task whose changed flag is set is copied into the line of the same
// index, then the line's fade is stepped; draw packs the shown lines into rows, so a line's row
// can differ from its index.
constexpr kavrion::Point kTitleAt = {153, 2};
constexpr int32_t kTitleHeight = 31;
constexpr float kTitleScale = 0.8f;
constexpr char kNumberToken[] = "%LEVEL_NUMBER%";

int32_t currentLevelIndex() {
  // With no user in the store there is no current user to ask, so index 0 stands in.
  return profileStore().userCount() > 0 ? profileStore().currentUser().currentLevel : 0;
}

}  // namespace

TaskPanel::TaskPanel() {
  dockFlags = kavrion::ui::kDockRight | kavrion::ui::kDockBottom;
  background = hud::adoptChild(
      new kavrion::ui::Image(kavrion::video::TextureAtlas::load("interface/ingame_new")), this);
  background->enabledFrame = background->disabledFrame = kFrameBackground;
  background->updateState();
  width = background->width;
  height = background->height;
  title = hud::adoptChild(new kavrion::ui::Text(kavrion::video::getFont("candarab40")), background);
  title->setPosition(kTitleAt);
  title->width = kTitleWidth;
  title->height = kTitleHeight;
  title->scale = kTitleScale;
  title->alignment = kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle;
  title->wordWrap = false;  // one line on the tab
  title->updateState();
  setTitle(titleFor(currentLevelIndex()));
}

void TaskPanel::setTitle(const kavrion::String& text) {
  kavrion::video::TextMesh* block = title->getTextBlock();
  if (!block) return;
  block->setScale(kTitleScale);
  fitTextToBox(*block, text, kTitleWidth, kTitleScale);
  title->scale = block->scale;  // kept by the widget's later state updates
}

TaskPanel::~TaskPanel() = default;

kavrion::String TaskPanel::titleFor(int32_t levelIndex) {
  kavrion::String text(kavrion::localization::getString("ingame_lvl_handle"));
  text.replaceAll(kNumberToken, levelNumberText(levelIndex).c_str());
  return text;
}

void TaskPanel::update(float dt) {
  Window::update(dt, kavrion::ui::kFarCursor);
  Level* level = levelContext().level;
  for (int32_t i = 0; i < kLines; ++i) {
    TaskPanelLine& line = lines[i];
    if (!level) {
      // Clearing the fade here means a line starts unstruck when a level is present again.
      line.shown = false;
      line.fade = 0.0f;
      continue;
    }
    LevelTask& task = level->tasks[i];
    if (task.changed) {
      // The text and check mark are rebuilt only when this flag is set, so code that alters a task
      // must set it again. The met state below is read afresh on each update.
      task.changed = false;
      line.setTask(task, *level, i);
    }
    line.update(dt, task.progress >= task.target);
  }
}

void TaskPanel::draw() {
  Window::draw();
  if (!isVisible()) return;
  int32_t n = 0;
  for (const TaskPanelLine& line : lines) n += line.shown ? 1 : 0;
  // rowOffset divides by n, so an empty panel has to leave here.
  if (n == 0) return;
  int32_t row = 0;
  for (TaskPanelLine& line : lines) {
    if (!line.shown) continue;
    // Two lines get 40 pixels each and stand at offsets 76 and 116; three get 26 each and stand at
    // 69, 95 and 121.
    line.drawAt(x + kLineX, y + rowOffset(n, row++));
  }
}

}  // namespace orvu
