// Fuzz target for the settings file: the bytes are loaded into the store, the
// keys the game reads are looked up, and the store is saved and the saved text
// parsed again.
#include "FuzzSupport.h"
#include "kavrion/app/Settings.h"
#include "support/MemoryTestFile.h"

namespace kavrion::fuzz {
namespace {

const char* const kKeys[] = {
    "snd_volume", "music_volume", "fullscreen", "user_profile", "language", "", "x"};

void lookUp() {
  for (const char* key : kKeys) {
    const String* value = app::settings::getValue(key);
    if (value) check(value->c_str() != nullptr, "a value without text");
    app::settings::getBool(key);
    app::settings::getFloat(key);
  }
  app::settings::getUserProfile();
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  static bool created = (app::settings::create(), true);
  (void)created;
  fuzz::quietLog();
  test::MemoryTestFile file(fuzz::bytesOf(data, size), "settings.ini");
  fuzz::check(app::settings::load(&file), "a readable file did not load");
  fuzz::check(!app::settings::isDirty(), "the store is dirty after a load");
  fuzz::lookUp();
  test::MemoryTestFile saved;
  fuzz::check(app::settings::save(&saved), "saving to memory failed");
  fuzz::check(!app::settings::isDirty(), "the store is dirty after a save");
  app::settings::parse(saved.bytes.data(), static_cast<uint32_t>(saved.bytes.size()));
  fuzz::lookUp();
  app::settings::clear();
  return 0;
}
