#pragma once
// The screens the game moves between, and the full-screen fade that hides each
// change: fade out to black, replace the screen, fade in.
#include <cstdint>

namespace orvu {

enum ScreenState : int32_t {
  kScreenNone = 0,  // only before the first change
  kScreenSplash = 1,
  kScreenMainMenu = 2,
  kScreenWorldMap = 3,
  kScreenAchievements = 4,
  kScreenArtefacts = 5,
  kScreenCredits = 6,
  kScreenComics = 7,
  kScreenLoading = 8,
  kScreenLevel = 9,
};

struct ScreenFade {
  // Just below 1 (1 - 2^-23) counts as black; just above 0 as clear.
  static constexpr float kBlack = 0.99999988f;
  static constexpr float kClear = 1.1920929e-7f;

  // Speed 1 / seconds towards black (at once for seconds <= 0).
  void fadeOut(float seconds) { speed = seconds > 0.0f ? 1.0f / seconds : 1e30f; }
  void fadeIn(float seconds) { speed = seconds > 0.0f ? -1.0f / seconds : -1e30f; }
  void advance(float dt) {
    alpha += speed * dt;
    alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  }
  bool isDone() const { return speed > 0.0f ? alpha >= kBlack : alpha <= kClear; }

  float alpha = 1.0f;       // 0 clear .. 1 black
  float multiplier = 1.0f;  // scales the drawn darkness
  float speed = 1.0f;       // per second; positive darkens, negative clears
};

}  // namespace orvu
