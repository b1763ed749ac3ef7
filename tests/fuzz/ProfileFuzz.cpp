// Fuzz target for the user profile file and the achievement block it holds at
// offset 118. A 410-byte input is also tried with its CRC made right, so that the
// mutations reach the record and the block. A valid file loads; the block loads
// into the achievements and saves back byte for byte; the rules then run over the
// fuzzed grades and totals on the map and in a level; the record saves to an image
// that loads and saves again to the same bytes.
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "kavrion/core/Crc.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/UserProfile.h"
#include "support/MemoryTestFile.h"

namespace orvu {
namespace {

using kavrion::fuzz::check;
using kavrion::test::MemoryTestFile;

constexpr size_t kBlockOffset = 118;

// Every rule evaluated: the map or a level, the fuzzed record as the user.
class FuzzedGame final : public AchievementSources {
 public:
  Place place() const override { return where; }
  bool isDialogShown() const override { return false; }
  int32_t levelState() const override { return kLevelPlaying; }
  int32_t levelStock(int32_t kind) const override { return kind * 1000; }
  bool showPopup(int32_t /*row*/) override { return true; }
  const UserProfile* currentUser() const override { return user; }

  Place where = kElsewhere;  // a user becomes current off the map and the level
  const UserProfile* user = nullptr;
};

std::string withCrc(std::string image) {
  const size_t crcAt = image.size() - 4;
  const uint32_t crc =
      kavrion::crc32(reinterpret_cast<const uint8_t*>(image.data()), crcAt);
  for (size_t b = 0; b < 4; ++b) image[crcAt + b] = static_cast<char>(crc >> (8 * b));
  return image;
}

std::string saved(UserProfile& record) {
  MemoryTestFile file;
  check(record.save(&file), "a record did not save to memory");
  check(file.bytes.size() == static_cast<size_t>(UserProfile::fileSize()), "a save of another size");
  return file.bytes;
}

void tryFile(const std::string& bytes) {
  MemoryTestFile file(bytes, "profile_1.sav");
  if (!UserProfile::isValidFile(&file)) return;
  UserProfile record;
  check(record.load(&file), "a valid file did not load");

  AchievementsSystem achievements;
  FuzzedGame game;
  game.user = &record;
  achievements.setSources(&game);
  achievements.load(record.achievementBlock);
  check(!achievements.isDirty(), "the achievements are dirty after a load");
  uint8_t block[UserProfile::kAchievementBlockSize] = {};
  achievements.save(block);
  check(std::memcmp(block, bytes.data() + kBlockOffset, AchievementsSystem::kBlockBytes) == 0,
        "the achievement block did not save back as read");
  for (AchievementSources::Place where : {AchievementSources::kWorldMap, AchievementSources::kLevel}) {
    game.where = where;
    for (int i = 0; i < 3; ++i) achievements.update(1.0f);
  }
  for (const auto& row : achievements.achievements) {
    check(row.state != kavrion::game::AchievementsSystem::kActive || row.value < row.target ||
              !row.checker,
          "a row at its target stayed open with every pop-up free");
  }
  check(achievements.statusLevel() >= 0 && achievements.statusLevel() <= 10, "a status out of range");

  const std::string image = saved(record);
  MemoryTestFile again(image, "profile_1.sav");
  check(UserProfile::isValidFile(&again), "a saved record is not a valid file");
  UserProfile reloaded;
  check(reloaded.load(&again), "a saved record did not load");
  check(saved(reloaded) == image, "a saved record saves differently after a load");
}

}  // namespace
}  // namespace orvu

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kavrion::fuzz::quietLog();
  const std::string bytes = kavrion::fuzz::bytesOf(data, size);
  orvu::tryFile(bytes);
  if (size == static_cast<size_t>(orvu::UserProfile::fileSize())) orvu::tryFile(orvu::withCrc(bytes));
  return 0;
}
