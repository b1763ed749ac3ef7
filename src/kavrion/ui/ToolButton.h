#pragma once
// A tool button: a button that stays pushed and toggles on each left release
// inside it, raising kEventClick when it switches on and kEventSwitchedOff when
// it switches off. A pushed tool button stays pushed when the cursor leaves. It
// takes no press, and a disabled one raises nothing. getState() is 2 while on.
#include "kavrion/ui/Button.h"

namespace kavrion::ui {

class ToolButton : public Button {
 public:
  ToolButton() = default;

  void update(float dt, const Point& cursor) override;
  // Class "toolbutton"; the property element keeps the type "button".
  void save(pugi::xml_node parent) const override;
};

}  // namespace kavrion::ui
