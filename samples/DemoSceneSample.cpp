// Engine sample: the demo scene, drawn by the 2D renderer in an 800 x 450 window
// over the program folder and the two content packages (SceneSample.h has the
// screenshot options).
#include "DemoScene.h"
#include "SampleMain.h"
#include "SceneSample.h"

namespace {

class DemoSceneSample : public kavrion::samples::SceneSample<kavrion::video::DemoScene> {
 public:
  DemoSceneSample() : SceneSample("kavrion_demo_scene", "Kavrion demo scene") {}
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<DemoSceneSample>(); }
