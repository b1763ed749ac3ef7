// The process's record of the in-level interface.
#include "orvu/hud/HudContext.h"

namespace orvu {

HudContext& hudContext() {
  static HudContext context;
  return context;
}

}  // namespace orvu
