// Engine sample: the content's particle effects, drawn by the 2D renderer in an
// 800 x 450 window over the program folder and the two content packages
// (SceneSample.h has the screenshot options, which also fix the random seed).
#include "ParticleScene.h"
#include "SceneSample.h"

// mingw's start-up code calls main for window programs too.
int main() {
  return kavrion::samples::runSceneSample<kavrion::samples::ParticleScene>(
      "kavrion_particle_sample", "Kavrion particles");
}
