// The game's entry: the command line as UTF-8 arguments, one run of the game
// (version 1.0.0.0) and its exit code.
#include "kavrion/os/CommandLine.h"
#include "orvu/app/GameApp.h"

// mingw's start-up code calls main for window programs too.
int main() {
  int32_t argc = 0;
  char** argv = nullptr;
  if (!kavrion::os::getCommandLineArgs(argc, argv)) return 1;
  int code = 0;
  {
    orvu::GameApp game;
    game.setVersion(1, 0, 0, 0);
    game.start(argc, argv);
    code = game.exitCode;
  }
  kavrion::os::releaseCommandLineArgs(argc, argv);
  return code;
}
