// orvu::gameContext: the one process-wide GameContext, made on first use.
#include "orvu/app/GameContext.h"

namespace orvu {

GameContext& gameContext() {
  static GameContext context;
  return context;
}

}  // namespace orvu
