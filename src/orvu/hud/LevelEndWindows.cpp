// orvu::LevelEndWindow and its two windows: the level's flags, the score parts,
// the artefact's picture and title, and the buttons.
#include "orvu/hud/LevelEndWindows.h"

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterReleased;

constexpr int32_t kArtefacts = 24;
constexpr int32_t kPerfectGrade = 5;

// The scheme's names of the value texts, in the order of the parts.
constexpr const char* kValueNames[] = {"stat_level_val", "stat_time_val", "stat_res_val",
                                       "stat_total_val"};

}  // namespace

bool LevelEndWindow::updateFromLevel(float dt, const kavrion::Point& pointer) {
  Level* level = levelContext().level;
  // The flag alone does not reopen a window that is still visible, fading out included. prepare
  // comes before open, so the window never starts its fade-in with the contents of an earlier
  // opening.
  if (level && shownFlag(*level) && !isVisible()) {
    prepare(*level);
    open();
  }
  // The update runs without a level too, so a window that is open when the level goes can still
  // finish its fade.
  update(dt, pointer);
  // Enter confirms only a window that is not already on its way out.
  if (isVisible() && fadeSpeed >= 0.0f && takeKeyOrPad(kKeyEnterReleased, kPadConfirmPressed)) {
    confirm();
  }
  // The flag stays set through the whole fade-out and drops in the first frame the window is
  // hidden. The window must count as visible right after open, or the flag would drop in the frame
  // that raised it.
  if (level) shownFlag(*level) = isVisible();
  return isVisible();
}

LevelStatisticsWindow::LevelStatisticsWindow() : LevelEndWindow(kModalDimming) {
  loadScheme("interface/schemes/statistics.xml");
  // kValueNames and the Part enum share one order; a part added to one needs its place in the
  // other.
  for (int32_t part = 0; part < kParts; ++part) {
    values_[part] = findPart<kavrion::ui::Text>(kValueNames[part]);
  }
  perfectPlay_ = findPart<kavrion::ui::Widget>("perfect_play");
  perfectLine_ = findPart<kavrion::ui::Widget>("statistics_perfect");
  goodLine_ = findPart<kavrion::ui::Widget>("statistics_good");
  startHidden();
}

void LevelStatisticsWindow::update(float dt, const kavrion::Point& cursor) {
  const Level* level = levelContext().level;
  // Without a level the widgets keep the numbers they last showed.
  if (isVisible() && level) {
    // The parts as the score was made at completion: a booster taken meanwhile
    // changes the stock, not the recorded score.
    const bool perfect = level->statistics.grade == kPerfectGrade;
    enablePart(perfectPlay_, perfect);
    // One of the two lines is shown and the other hidden, whatever the grade.
    showPartAtOnce(perfectLine_, perfect);
    showPartAtOnce(goodLine_, !perfect);
    showNumber(kGradePart, level->scoreParts.grade);
    showNumber(kTimePart, level->scoreParts.time);
    showNumber(kResourcePart, level->scoreParts.resources);
    showNumber(kTotalPart, level->statistics.totalScore);
  }
  GameWindow::update(dt, cursor);
}

void LevelStatisticsWindow::showNumber(Part part, int32_t value) {
  // The text is laid out only when its number changes, not in each frame of the open window.
  if (shown_[part] == value) return;
  // Recorded before the widget is checked, so the getters give the right points even if the scheme
  // lacks the text.
  shown_[part] = value;
  kavrion::ui::Text* text = values_[part];
  if (!text || !text->getTextBlock()) return;
  text->getTextBlock()->setTextFromString(hud::amountText(value).c_str());
  text->getTextBlock()->layout();
}

bool LevelStatisticsWindow::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (sender && code == kavrion::ui::kEventClick) {
    // Buttons are told apart by their scheme names. Replay closes the window even when there is
    // nobody to take the request, and a click from any other widget only makes the sound.
    if (sender->name == "btn_replay" && frontendContext().requests) {
      frontendContext().requests->replayCurrentLevel();
    }
    if (sender->name == "btn_continue" || sender->name == "btn_replay") close();
    playClick();
  }
  return GameWindow::onEvent(code, sender);
}

// Enter or the pad acts as Continue: it closes the window and asks for no replay.
void LevelStatisticsWindow::confirm() {
  close();
  playClick();
}

void LevelStatisticsWindow::prepare(const Level& /*level*/) {
  // kNotShown differs from any real score, so the next update lays out all four texts, even where
  // a replay ended with the same points.
  for (int32_t& shown : shown_) shown = kNotShown;
}

// A reference, because updateFromLevel both reads the flag and writes it back.
bool& LevelStatisticsWindow::shownFlag(Level& level) { return level.statisticsWindowShown; }

LevelNewArtefactWindow::LevelNewArtefactWindow() : LevelEndWindow(0.0f) {
  loadScheme("interface/schemes/newartefact.xml");
  picture_ = findPart<kavrion::ui::Image>("artifact");
  title_ = findPart<kavrion::ui::Text>("artifact_name");
  startHidden();
}

void LevelNewArtefactWindow::setArtefact(int32_t index) {
  // A bad index leaves the previous picture and title in place; updateFromLevel opens the window
  // all the same.
  if (index < 0 || index >= kArtefacts) {
    kavrion::log("%s: no artefact %d", "orvu::LevelNewArtefactWindow::setArtefact", index);
    return;
  }
  if (picture_) {
    // Both states get the same frame, so the picture does not depend on whether the widget is
    // enabled.
    picture_->enabledFrame = static_cast<uint32_t>(index + 1);
    picture_->updateState();
    picture_->disabledFrame = static_cast<uint32_t>(index + 1);
    picture_->updateState();
  }
  if (title_ && title_->getTextBlock()) {
    kavrion::String key("artefact%1_title");
    // Padded to two digits and counted from 0, unlike the frames: artefact 7 has the title key
    // "artefact07_title" and frame 8.
    key.argInt(index, 2, '0');
    title_->getTextBlock()->setTextFromString(kavrion::localization::getString(key.c_str()));
    title_->getTextBlock()->layout();
  }
}

bool LevelNewArtefactWindow::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kavrion::ui::kEventClick) confirm();
  return GameWindow::onEvent(code, sender);
}

void LevelNewArtefactWindow::confirm() {
  close();
  playClick();
}

bool& LevelNewArtefactWindow::shownFlag(Level& level) { return level.newArtefactWindowShown; }

void LevelNewArtefactWindow::prepare(const Level& level) { setArtefact(level.newArtefact); }

}  // namespace orvu
