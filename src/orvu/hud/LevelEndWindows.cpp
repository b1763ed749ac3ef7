// orvu::LevelEndWindow and its two windows: shown by the level's flag, closed by Enter or a click.
#include "orvu/hud/LevelEndWindows.h"

#include "kavrion/input/Keyboard.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/ui/Scheme.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterReleased;

// Takes the event when present.
bool take(bool (*has)(uint32_t), void (*remove)(uint32_t), uint32_t code) {
  if (!has(code)) return false;
  remove(code);
  return true;
}

}  // namespace

bool LevelEndWindow::updateFromLevel(float dt, const kavrion::Point& pointer) {
  Level* level = levelContext().level;
  const bool shown = level && shownFlag(*level);
  if (shown != (fadeAlpha >= 1.0f || fadeSpeed > 0.0f)) fade(shown, 0.0f);
  if (!shown) return false;
  update(dt, pointer);
  namespace keyboard = kavrion::input::keyboard;
  namespace mouse = kavrion::input::mouse;
  const bool enter = take(&keyboard::hasEvent, &keyboard::takeEvent, kKeyEnterReleased);
  const bool click = take(&mouse::hasEvent, &mouse::takeEvent, mouse::kReleased);
  if (enter || click) {
    shownFlag(*level) = false;
    fade(false, 0.0f);
  }
  return true;
}

LevelStatisticsWindow::LevelStatisticsWindow() {
  dockFlags = 15;
  kavrion::ui::loadInTo(this, "interface/schemes/statistics.xml");
  fade(false, 0.0f);
}

bool& LevelStatisticsWindow::shownFlag(Level& level) { return level.statisticsWindowShown; }

LevelNewArtefactWindow::LevelNewArtefactWindow() {
  dockFlags = 15;
  kavrion::ui::loadInTo(this, "interface/schemes/newartefact.xml");
  fade(false, 0.0f);
}

bool& LevelNewArtefactWindow::shownFlag(Level& level) { return level.newArtefactWindowShown; }

}  // namespace orvu
