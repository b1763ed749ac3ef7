#include "orvu/frontend/Comics.h"

#include "kavrion/core/Log.h"

namespace orvu {

bool Comics::load(const char* fileName) {
  kavrion::log("%s: cannot read '%s'", "orvu::Comics::load", fileName ? fileName : "");
  return false;
}

}  // namespace orvu
