// orvu::SettingsMenu: the sliders and check boxes, OK storing the settings, Cancel the volumes.
#include "orvu/frontend/SettingsMenu.h"

#include <cmath>

#include "kavrion/app/Settings.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Slider.h"
#include "orvu/data/SettingsKeys.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"

namespace orvu {
namespace {

using kavrion::input::keyboard::kKeyEnterPressed;
using kavrion::input::keyboard::kKeyEscapePressed;

namespace settings = kavrion::app::settings;
namespace keys = settingskeys;

// A group volume: clamped to 0..1, and silent for a setting that reads as no number.
float clamp01(float v) { return std::isnan(v) ? 0.0f : kavrion::math::clamp01(v); }

}  // namespace

SettingsMenu::SettingsMenu() : GameWindow(kModalDimming) {
  loadScheme("interface/schemes/settings.xml");
  music_ = findPart<kavrion::ui::Slider>("sld_music");
  sounds_ = findPart<kavrion::ui::Slider>("sld_sounds");
  fullScreen_ = findPart<kavrion::ui::CheckBox>("chk_full_scr");
  cursor_ = findPart<kavrion::ui::CheckBox>("chk_cursor");
  ok_ = findPart<kavrion::ui::Button>("mb_btn_ok");
  cancel_ = findPart<kavrion::ui::Button>("mb_btn_cancel");
}

void SettingsMenu::update(float dt, const kavrion::Point& cursor) {
  Window::update(dt, cursor);
  // Tested after the base update, so a menu that is hidden or closing by then takes no key.
  if (!isVisible() || isClosing()) return;
  // Enter goes first: if both keys wait in one frame, the settings are accepted and Escape is left
  // untaken.
  if (takeKeyOrPad(kKeyEnterPressed, kPadConfirmPressed)) {
    accept();
  } else if (takeKeyOrPad(kKeyEscapePressed, kPadBackPressed)) {
    cancel();
  }
}

void SettingsMenu::accept() {
  if (music_) settings::setFloat(keys::kMusicVolume, music_->getValue());
  if (sounds_) settings::setFloat(keys::kSoundVolume, sounds_->getValue());
  // Read before the new value is stored below, because the difference between the two decides how
  // the menu closes.
  const bool wasWindowed = settings::getBool(keys::kWindowed);
  // The box says full screen while the setting says windowed, so the value is inverted: a checked
  // box stores false.
  const bool windowed = fullScreen_ ? !fullScreen_->checked : wasWindowed;
  const bool changed = windowed != wasWindowed;
  settings::setBool(keys::kWindowed, windowed);
  settings::setBool(keys::kGameCursor,
                    cursor_ ? cursor_->checked : settings::getBool(keys::kGameCursor));
  // Called after the four settings are written, so that whoever applies them finds the new values
  // together.
  if (frontendContext().requests) frontendContext().requests->applySettings();
  // A mode switch rebuilds the screen: the menu goes at once rather than fading.
  if (changed) {
    fadeAlpha = 0.0f;
    setShown(false, 0.0f);
  } else {
    close();
  }
  playClick();
}

void SettingsMenu::cancel() {
  // Only the two group volumes need undoing: moving a slider changes them at once, while the
  // settings are written in accept alone. The check boxes are read again from the settings at the
  // next showing.
  kavrion::sound::setVolume(kavrion::sound::kGroupMusic, clamp01(musicVolumeAtOpening));
  kavrion::sound::setVolume(kavrion::sound::kGroupEffects, clamp01(soundVolumeAtOpening));
  close();
  playClick();
}

bool SettingsMenu::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  // The closing test keeps a second click during the fade from accepting or cancelling again. As
  // sender is not null here, a button absent from the scheme matches nothing.
  if (sender && code == kavrion::ui::kEventClick && !isClosing()) {
    if (sender == ok_) accept();
    if (sender == cancel_) cancel();
  } else if (sender && code == kavrion::ui::kEventValueChanged) {
    // The volume is heard at once but not stored, which is what lets cancel go back to the
    // remembered one.
    if (sender == music_) {
      kavrion::sound::setVolume(kavrion::sound::kGroupMusic, clamp01(music_->getValue()));
    }
    if (sender == sounds_) {
      kavrion::sound::setVolume(kavrion::sound::kGroupEffects, clamp01(sounds_->getValue()));
    }
  } else if (sender && code == kavrion::ui::kEventDragEnded && sender == sounds_) {
    // One sample effect at the end of the drag gives the new level to the ear; on the value change
    // it would start again with each step.
    kavrion::sound::play("sound/problem.ogg", 1.0f, 0.0f, 0.0f);
  }
  return Window::onEvent(code, sender);
}

void SettingsMenu::onShow(bool shown) {
  if (shown) {
    // Remembered as read, before clamping, so each later use goes through clamp01, where a NaN
    // becomes silence.
    musicVolumeAtOpening = settings::getFloat(keys::kMusicVolume);
    soundVolumeAtOpening = settings::getFloat(keys::kSoundVolume);
    // A slider that moves raises its value change, so its group follows the
    // setting, unscaled.
    if (music_) music_->setValue(clamp01(musicVolumeAtOpening));
    if (sounds_) sounds_->setValue(clamp01(soundVolumeAtOpening));
    if (fullScreen_) fullScreen_->checked = !settings::getBool(keys::kWindowed);
    if (cursor_) cursor_->checked = settings::getBool(keys::kGameCursor);
  }
  playShown(shown);
}

}  // namespace orvu
