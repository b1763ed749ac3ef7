#pragma once
// The settings window, from "interface/schemes/settings.xml": music and sound
// volume sliders, the full-screen and game-cursor check boxes, OK and Cancel.
// A slider moves its sound group at once; OK stores the settings and the game
// applies them; Cancel puts the volumes back to what the settings held when the
// menu opened. Opened from the in-game menu and the main menu; created hidden.
// Without a slider or box in its scheme the setting it shows stays as it is; the
// keys accept and cancel even without the buttons.
#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Button;
class CheckBox;
class Slider;
}  // namespace kavrion::ui

namespace orvu {

class SettingsMenu : public GameWindow {
 public:
  SettingsMenu();

  // Enter or pad button 7 presses OK, Escape or pad button 6 Cancel.
  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  // Shown: the settings go into the sliders and boxes and are remembered.
  void onShow(bool shown) override;

  float musicVolumeAtOpening = 0.0f;
  float soundVolumeAtOpening = 0.0f;

 private:
  void accept();
  void cancel();

  kavrion::ui::Slider* music_ = nullptr;  // the scheme's, not owned
  kavrion::ui::Slider* sounds_ = nullptr;
  kavrion::ui::CheckBox* fullScreen_ = nullptr;
  kavrion::ui::CheckBox* cursor_ = nullptr;
  kavrion::ui::Button* ok_ = nullptr;
  kavrion::ui::Button* cancel_ = nullptr;
};

}  // namespace orvu
