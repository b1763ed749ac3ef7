/*
 * Turns a zero-based level index into display text; index 41 gives "2(A)".
 */
#include "orvu/data/LevelNumber.h"

namespace orvu {

kavrion::String levelNumberText(int32_t levelIndex) {
  kavrion::String number(levelIndex < kAdvancedLevels ? "%1" : "%1(A)");
  number.argInt(levelIndex < kAdvancedLevels ? levelIndex + 1 : levelIndex - kAdvancedLevels + 1);
  return number;
}

}  // namespace orvu
