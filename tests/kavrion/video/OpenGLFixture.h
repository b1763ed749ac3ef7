#pragma once
// The OpenGL drivers on the real context under Wine, one rung per test process:
// the process's environment (MESA_GL_VERSION_OVERRIDE, MESA_EXTENSION_OVERRIDE)
// makes the implementation look like an older one; from the same variables the
// tests know the rung the factory must then choose (14, 13, 12, 11, or 0 for none).
#include <string>
#include <vector>

#include "kavrion/video/opengl/DriverOpenGL11.h"
#include "kavrion/video/opengl/GLFunctions.h"
#include "support/D3D9Fixture.h"

namespace kavrion::video::test {

// The rung this process is set up for: 1.4 without overrides.
int expectedRung();

class OpenGLTest : public D3D9Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The facade over the factory's driver; false when the factory has none.
  bool startOpenGL();
  DriverOpenGL11* gl11() const { return dynamic_cast<DriverOpenGL11*>(getDriver()); }

  int rung_ = 14;
  GLFunctions saved_;  // the real table, put back after each test
};

// GL calls seen by the recording slots, as text ("glBindTexture 3").
extern std::vector<std::string> g_glCalls;
// Puts recording functions into the slots that the tests watch.
void recordGLCalls();

}  // namespace kavrion::video::test
