// The process's record of the running level.
#include "orvu/level/LevelContext.h"

namespace orvu {

LevelContext& levelContext() {
  static LevelContext context;
  return context;
}

}  // namespace orvu
