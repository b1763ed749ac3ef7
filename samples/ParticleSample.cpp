// Engine sample: the content's particle effects, drawn by the 2D renderer in an
// 800 x 450 window over the program folder and the two content packages
// (SceneSample.h has the screenshot options, which also fix the random seed).
#include "ParticleScene.h"
#include "SampleMain.h"
#include "SceneSample.h"

namespace {

class ParticleSample : public kavrion::samples::SceneSample<kavrion::samples::ParticleScene> {
 public:
  ParticleSample() : SceneSample("kavrion_particle_sample", "Kavrion particles") {}
};

}  // namespace

// mingw's start-up code calls main for window programs too.
int main() { return kavrion::app::runSample<ParticleSample>(); }
