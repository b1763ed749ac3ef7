#pragma once
// The cursor record the game hands to its cursor presenter each frame, and the
// presenter interface through which the game draws its own mouse cursor.
#include <cstdint>

namespace kavrion::game {

struct CursorState;

// Implemented by the game; the engine only stores and calls it.
class CursorPresenter {
 public:
  virtual ~CursorPresenter() = default;
  virtual void draw() = 0;
  virtual void update(float dt, CursorState& state) = 0;
};

struct CursorState {
  CursorState();

  bool visible;
  // Set by the game each frame from what lies under the pointer; the presenter
  // picks the cursor shape from it.
  int32_t kind;
  int32_t x;
  int32_t y;
  CursorPresenter* presenter;  // not owned; may be null
};

// The presenter's update with dt and the record; nothing without a presenter.
void updateCursor(CursorState& state, float dt);
// The presenter's draw; nothing without a presenter.
void drawCursor(const CursorState& state);

}  // namespace kavrion::game
