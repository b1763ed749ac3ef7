#pragma once
// The windows at the end of a level: the new artefact the level brought, from
// "interface/schemes/newartefact.xml", and then the statistics of the score with
// Continue and Replay, from "interface/schemes/statistics.xml". The level asks
// for each through its flag; the window fades in, and once it has faded out
// again the flag drops and the level goes on to its next state.
#include <climits>
#include <cstdint>

#include "kavrion/core/Geometry.h"
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Image;
class Text;
}  // namespace kavrion::ui

namespace orvu {

class Level;

// What the two windows share: the level's flag and Enter or pad button 7 as the
// window's confirming click.
class LevelEndWindow : public GameWindow {
 public:
  // One level-screen frame: opens when the level's flag is set while the window
  // is hidden, updates, then leaves the flag to whether the window is visible.
  // False while hidden.
  bool updateFromLevel(float dt, const kavrion::Point& pointer);

 protected:
  explicit LevelEndWindow(float dimming) : GameWindow(dimming) {}
  // The level's flag of this window.
  virtual bool& shownFlag(Level& level) = 0;
  // Before the fade-in: what the window shows of the level.
  virtual void prepare(const Level& /*level*/) {}
  // Enter or the pad's confirm: the window's own click.
  virtual void confirm() = 0;
};

class LevelStatisticsWindow : public LevelEndWindow {
 public:
  LevelStatisticsWindow();

  // While visible: the widgets from the running level's score parts.
  void update(float dt, const kavrion::Point& cursor) override;
  // Continue fades out; Replay asks for the level again and fades out.
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

  // The score parts as update last showed them; kNotShown before the first.
  static constexpr int32_t kNotShown = INT32_MIN;
  int32_t gradePoints() const { return shown_[kGradePart]; }
  int32_t timePoints() const { return shown_[kTimePart]; }
  int32_t resourcePoints() const { return shown_[kResourcePart]; }
  int32_t totalPoints() const { return shown_[kTotalPart]; }

 protected:
  bool& shownFlag(Level& level) override;
  // Every number laid out anew at each opening.
  void prepare(const Level& level) override;
  void confirm() override;

 private:
  enum Part { kGradePart, kTimePart, kResourcePart, kTotalPart, kParts };
  void showNumber(Part part, int32_t value);

  // The scheme's, not owned.
  kavrion::ui::Text* values_[kParts] = {};
  kavrion::ui::Widget* perfectPlay_ = nullptr;
  kavrion::ui::Widget* perfectLine_ = nullptr;
  kavrion::ui::Widget* goodLine_ = nullptr;
  int32_t shown_[kParts] = {kNotShown, kNotShown, kNotShown, kNotShown};
};

class LevelNewArtefactWindow : public LevelEndWindow {
 public:
  LevelNewArtefactWindow();

  // Artefact 0..23: its picture (frame index + 1) and its localised title.
  void setArtefact(int32_t index);
  // Any click fades the window out.
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;

 protected:
  bool& shownFlag(Level& level) override;
  void prepare(const Level& level) override;
  void confirm() override;

 private:
  kavrion::ui::Image* picture_ = nullptr;  // the scheme's, not owned
  kavrion::ui::Text* title_ = nullptr;
};

}  // namespace orvu
