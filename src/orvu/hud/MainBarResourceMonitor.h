#pragma once
// One resource counter of the main bar: the amount of a kind in the HUD's bold
// face, which turns gold when it rises with a stock gain and fades back to white.
#include <cstdint>

#include "kavrion/ui/Text.h"

namespace orvu {

class MainBarResourceMonitor : public kavrion::ui::Text {
 public:
  static constexpr int32_t kNoKind = 64;
  static constexpr int32_t kNoAmount = 0x7FFFFFFF;  // nothing shown yet
  static constexpr float kFlashStart = 1.1f;
  static constexpr float kFlashFallPerSecond = 2.0f;
  static constexpr uint32_t kFlashColour = 0xFFFFCC00u;
  static constexpr int32_t kWidth = 70;
  static constexpr int32_t kHeight = 64;

  MainBarResourceMonitor();

  // The colour by the flash, the text's update, then the flash falls.
  void update(float dt, const kavrion::Point& cursor) override;
  // Stores both and shows the amount with the localised digit-group separator.
  void setValue(int32_t newKind, int32_t amount);
  // One frame's value: a rise during a stock gain flashes; a change is shown.
  void showValue(int32_t value, bool stockGained);

  int32_t kind = kNoKind;
  int32_t shownAmount = kNoAmount;
  float flash = 0.0f;
};

}  // namespace orvu
