#pragma once
// The dialog box of the dialog system: the game implements the look (portraits,
// revealed text, sounds); the dialog system only hands it lines and asks it two
// questions.
#include <cstdint>

namespace kavrion::game::strategy {

class DialogSystemPresenter {
 public:
  DialogSystemPresenter() = default;
  virtual ~DialogSystemPresenter() = default;
  DialogSystemPresenter(const DialogSystemPresenter&) = delete;
  DialogSystemPresenter& operator=(const DialogSystemPresenter&) = delete;

  // Shows a line (the first one opens the box); key and text stay valid only for
  // the call.
  virtual void showLine(int32_t speaker, int32_t mood, const char* key, const char* text) = 0;
  virtual void close() = 0;
  // A dialog is being shown.
  virtual bool isActive() = 0;
  // The current line may be advanced (its text is all there, say).
  virtual bool isReady() = 0;
  virtual void update(float dt) = 0;
  virtual void draw() = 0;
};

}  // namespace kavrion::game::strategy
