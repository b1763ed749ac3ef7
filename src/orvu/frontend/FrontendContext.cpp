// The process's record of the front end's singletons, and the cursor's view position.
#include "orvu/frontend/FrontendContext.h"

#include "kavrion/game/CursorState.h"
#include "kavrion/video/ViewConversion.h"

namespace orvu {

FrontendContext& frontendContext() {
  static FrontendContext context;
  return context;
}

kavrion::Point cursorViewPosition() {
  const kavrion::game::CursorState* cursor = frontendContext().cursor;
  if (!cursor) return {};
  return kavrion::video::windowToView({cursor->x, cursor->y});
}

}  // namespace orvu
