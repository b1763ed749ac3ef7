#pragma once
// A plain container the toolkit carries for schemes written by other tools: it
// behaves and saves as a widget, and the scheme factory does not make it.
#include "kavrion/ui/Widget.h"

namespace kavrion::ui {

class ScrollArea : public Widget {
 public:
  ScrollArea() = default;
};

}  // namespace kavrion::ui
