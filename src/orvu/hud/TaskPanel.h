#pragma once
// The panel of the level's three tasks. In this form it is the empty window the
// level screen updates and draws, with the rectangle the hover tooltip reads.
#include "kavrion/core/Geometry.h"
#include "kavrion/ui/Window.h"

namespace orvu {

class TaskPanel : public kavrion::ui::Window {
 public:
  TaskPanel() = default;
  ~TaskPanel() override = default;
};

}  // namespace orvu
