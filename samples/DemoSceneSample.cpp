// Engine sample: the demo scene, drawn by the 2D renderer in an 800 x 450 window
// over the program folder and the two content packages (SceneSample.h has the
// screenshot options).
#include "DemoScene.h"
#include "SceneSample.h"

// mingw's start-up code calls main for window programs too.
int main() {
  return kavrion::samples::runSceneSample<kavrion::video::DemoScene>("kavrion_demo_scene",
                                                                     "Kavrion demo scene");
}
