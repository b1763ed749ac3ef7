#pragma once
// The tutorial arrow of the in-level interface. What it aims at is the level's
// TutorialAim, which the level's scripts set and the level and the context menu
// read; the arrow's look comes with the interface, so for now it adds nothing to
// the aim.
#include "orvu/level/TutorialAim.h"

namespace orvu {

class TutorialPointer : public TutorialAim {};

}  // namespace orvu
