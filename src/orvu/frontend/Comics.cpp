// orvu::Comics::load: no comics format is read yet, so every load fails with its line.
#include "orvu/frontend/Comics.h"

#include "kavrion/core/Log.h"

namespace orvu {

bool Comics::load(const char* fileName) {
  kavrion::log("%s: cannot read '%s'", "orvu::Comics::load", fileName ? fileName : "");
  return false;
}

}  // namespace orvu
