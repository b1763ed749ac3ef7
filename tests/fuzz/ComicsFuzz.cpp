// Fuzz target for the comics files: the bytes are "comics/fuzz.xml". A refused file
// must say why; a loaded one plays through start, a fade, a skip and the next
// picture; the file is opened once and closed either way.
#include "FuzzSupport.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/input/Keyboard.h"
#include "orvu/frontend/Comics.h"
#include "support/MemoryProvider.h"

namespace kavrion::fuzz {
namespace {

constexpr const char* kComics = "comics/fuzz.xml";

test::MemoryProvider& files() {
  static test::MemoryProvider* provider = [] {
    auto* made = new test::MemoryProvider();
    filesystem::addProvider(made);
    return made;
  }();
  return *provider;
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion::fuzz;
  quietLog();
  files().replace(kComics, bytesOf(data, size));
  const int opened = files().opened;
  {
    orvu::Comics comics;
    LogMark mark;
    const bool loaded = comics.load(kComics);
    check(files().closed == files().opened && files().opened == opened + 1,
          "the file was not opened once and closed");
    if (!loaded) {
      check(mark.logged(), "a refused file without a diagnostic");
      check(comics.frames.empty(), "a refused file kept frames");
    } else {
      comics.start();
      comics.update(0.5f);
      kavrion::input::keyboard::pushKeyEvent(kavrion::input::keyboard::kKeyEnter, false);
      comics.update(0.0f);
      comics.update(1.0f);
      comics.draw();
      check(comics.frames.empty() ? comics.finished : comics.current >= 0,
            "a comics without a current picture");
      kavrion::input::keyboard::clear();
    }
  }
  return 0;
}
