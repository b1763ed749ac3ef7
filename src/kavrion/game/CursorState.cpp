// The cursor record and its two per-frame steps.
#include "kavrion/game/CursorState.h"

namespace kavrion::game {

CursorState::CursorState() : visible(true), kind(0), x(0), y(0), presenter(nullptr) {}

void updateCursor(CursorState& state, float dt) {
  if (state.presenter) state.presenter->update(dt, state);
}

void drawCursor(const CursorState& state) {
  if (state.presenter) state.presenter->draw();
}

}  // namespace kavrion::game
