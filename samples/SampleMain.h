#pragma once
// The entry of an engine sample program: the command line as UTF-8 arguments, one
// run of the sample (version 1.0.0.0) and its exit code. The sample is destroyed
// before the arguments it was given are released.
#include <cstdint>

#include "kavrion/os/CommandLine.h"

namespace kavrion::app {

// Sample derives from windowsystem::Application and is default-constructible.
// 1 when the command line is unavailable.
template <class Sample>
int runSample() {
  int32_t argc = 0;
  char** argv = nullptr;
  if (!os::getCommandLineArgs(argc, argv)) return 1;
  int code = 0;
  {
    Sample sample;
    sample.setVersion(1, 0, 0, 0);
    sample.start(argc, argv);
    code = sample.exitCode;
  }
  os::releaseCommandLineArgs(argc, argv);
  return code;
}

}  // namespace kavrion::app
