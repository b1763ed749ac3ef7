#include "orvu/level/Level.h"

#include "kavrion/core/Log.h"

namespace orvu {

bool Level::loadByIterations(const char* fileName, void** document, float& progress) {
  if (document) *document = nullptr;
  progress = 0.0f;
  kavrion::log("%s: cannot read '%s'", "orvu::Level::loadByIterations", fileName ? fileName : "");
  return false;
}

}  // namespace orvu
