#include "orvu/app/GameContext.h"

namespace orvu {

GameContext& gameContext() {
  static GameContext context;
  return context;
}

}  // namespace orvu
