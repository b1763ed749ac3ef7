// User profiles: the 410-byte file against an image written out by hand, the
// validity rules, name cutting, and the users list's loading, renumbering,
// selection, deletion and safe saving over real files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Crc.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Strings.h"
#include "kavrion/filesystem/StorageFile.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/LevelStatistics.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/SaveRetry.h"
#include "orvu/data/SettingsKeys.h"
#include "orvu/data/UserProfile.h"
#include "support/FolderFixture.h"
#include "support/MemoryTestFile.h"

namespace orvu {
namespace {

namespace fs = kavrion::filesystem;
using Bytes = std::string;

// A float as the settings file writes and reads it back.
float throughText(float value) {
  char text[kavrion::limits::kFloatTextSize];
  return std::strtof(kavrion::strings::floatToText(text, value), nullptr);
}

void put16(Bytes& b, uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// The reference record: "Zoë Ann", music 0.5, sound 0.25, windowed with the game
// cursor, level 7, grades 5, 2 ... 5, artefacts 0, 5 and 23 owned, 5 and 23
// equipped, achievement bytes (7i + 3) mod 256.
// CRC-32 and id by Python, not by the engine:
//   zlib.crc32(image[:406]) == 0x8152D41B
//   binascii.crc_hqx("Zoë Ann".encode("utf-16-le").ljust(24, b"\0"), 0xFFFF) == 0x4E73
constexpr uint32_t kGoldenCrc = 0x8152D41Bu;
constexpr uint16_t kGoldenId = 0x4E73;

Bytes goldenImage() {
  Bytes b;
  for (char16_t unit : std::u16string(u"Zo\u00EB Ann")) put16(b, unit);
  b.resize(24, '\0');
  put16(b, 32767);  // 0.5 x 65535 truncated
  put16(b, 16383);  // 0.25 x 65535 truncated
  b += '\x03';      // windowed, game cursor
  b += '\x07';      // current level
  Bytes grades(80, '\0');
  grades[0] = 5;
  grades[1] = 2;
  grades[79] = 5;
  b += grades;
  put32(b, (1u << 0) | (1u << 5) | (1u << 23));
  put32(b, (1u << 5) | (1u << 23));
  for (int i = 0; i < 288; ++i) b += static_cast<char>((i * 7 + 3) & 0xFF);
  put32(b, kGoldenCrc);
  return b;
}

UserProfile goldenRecord() {
  UserProfile p;
  p.setName("Zo\xC3\xAB Ann");
  p.musicVolume = 0.5f;
  p.soundVolume = 0.25f;
  p.windowed = 1;
  p.gameCursor = 1;
  p.currentLevel = 7;
  p.grade[0] = 5;
  p.grade[1] = 2;
  p.grade[79] = 5;
  p.owned[0] = p.owned[5] = p.owned[23] = 1;
  p.equipped[1] = 5;
  p.equipped[5] = 23;
  for (int i = 0; i < 288; ++i) p.achievementBlock[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
  return p;
}

std::vector<std::string> g_lines;
void collect(const char* line) { g_lines.emplace_back(line); }

// The users list on a clock the test sets.
class ClockedStore : public ProfileStore {
 public:
  uint32_t now = 0;

 protected:
  uint32_t nowMs() const override { return now; }
};

class ProfileTest : public kavrion::testing::FolderFixture {
 protected:
  void SetUp() override {
    FolderFixture::SetUp();
    kavrion::app::settings::create();
    std::filesystem::create_directories(path("users"));
    store_.setUsersFolder((folder_ + "/users/").c_str());
    store_.setAchievements(&achievements_);
    g_lines.clear();
    kavrion::setLogHook(collect);
  }
  void TearDown() override {
    kavrion::setLogHook(nullptr);
    kavrion::app::settings::destroy();
  }

  Bytes saved(UserProfile& profile) {
    std::string p = path("out.sav");
    fs::StorageFile* file = fs::openStorageFile(p.c_str(), fs::StorageMode::Write);
    EXPECT_TRUE(profile.save(file));
    delete file;
    return readFile("out.sav");
  }

  // Loads bytes as a file; false when the file is not valid.
  bool loaded(const Bytes& bytes, UserProfile& out) {
    writeFile("in.sav", bytes);
    std::string p = path("in.sav");
    fs::StorageFile* file = fs::openStorageFile(p.c_str(), fs::StorageMode::Read);
    bool valid = UserProfile::isValidFile(file) && out.load(file);
    delete file;
    return valid;
  }

  Bytes namedImage(const char* name) {
    UserProfile p;
    p.setName(name);
    Bytes b = saved(p);
    return b;
  }

  // The save's log lines so far.
  int saveLines() const {
    int n = 0;
    for (const std::string& line : g_lines) {
      n += line.find("orvu::ProfileStore::saveUser") != std::string::npos;
    }
    return n;
  }

  ClockedStore store_;
  AchievementsSystem achievements_;
};

TEST_F(ProfileTest, SaveWritesTheHandWrittenImage) {
  UserProfile record = goldenRecord();
  EXPECT_EQ(record.id(), kGoldenId);
  Bytes bytes = saved(record);
  ASSERT_EQ(bytes.size(), 410u);
  EXPECT_EQ(bytes, goldenImage());
  EXPECT_EQ(record.changed, 0);
}

// Every stored volume survives starts: the profile's volume goes to the settings
// file as six-digit text and comes back from it before the next save, and it must
// not drift a step lower each time. Volumes the player sets are still truncated.
TEST_F(ProfileTest, EveryVolumeWordSurvivesTenStarts) {
  auto saveToMemory = [](UserProfile& profile) {
    kavrion::test::MemoryTestFile file("", "volume.sav");
    EXPECT_TRUE(profile.save(&file));
    return file.bytes;
  };
  int32_t drifted = 0;
  for (uint32_t word = 0; word <= 65535; ++word) {
    UserProfile p = goldenRecord();
    p.musicVolume = static_cast<float>(word) / 65535.0f;  // as a load reads it
    p.soundVolume = static_cast<float>(65535 - word) / 65535.0f;
    const std::string first = saveToMemory(p);
    std::string bytes = first;
    for (int start = 0; start < 10; ++start) {
      kavrion::test::MemoryTestFile file(bytes, "volume.sav");
      UserProfile back;
      if (!back.load(&file)) break;
      back.musicVolume = throughText(back.musicVolume);
      back.soundVolume = throughText(back.soundVolume);
      bytes = saveToMemory(back);
    }
    if (bytes != first) ++drifted;
  }
  EXPECT_EQ(drifted, 0);
  UserProfile set = goldenRecord();
  set.musicVolume = 0.75f;  // 49151.25 of 65535
  set.soundVolume = 0.9999f;  // 65528.4
  UserProfile back;
  ASSERT_TRUE(loaded(saved(set), back));
  EXPECT_EQ(back.musicVolume, 49151.0f / 65535.0f);
  EXPECT_EQ(back.soundVolume, 65528.0f / 65535.0f);
}

TEST_F(ProfileTest, LoadGivesTheRecordBack) {
  UserProfile p;
  ASSERT_TRUE(loaded(goldenImage(), p));
  UserProfile want = goldenRecord();
  EXPECT_EQ(std::u16string(p.name), std::u16string(want.name));
  EXPECT_FLOAT_EQ(p.musicVolume, 32767.0f / 65535.0f);
  EXPECT_FLOAT_EQ(p.soundVolume, 16383.0f / 65535.0f);
  EXPECT_EQ(p.windowed, 1);
  EXPECT_EQ(p.gameCursor, 1);
  EXPECT_EQ(p.currentLevel, 7);
  EXPECT_EQ(std::vector<int32_t>(p.grade, p.grade + 80),
            std::vector<int32_t>(want.grade, want.grade + 80));
  EXPECT_EQ(std::vector<int>(p.owned, p.owned + 24), std::vector<int>(want.owned, want.owned + 24));
  EXPECT_EQ(std::vector<int32_t>(p.equipped, p.equipped + 6),
            (std::vector<int32_t>{-1, 5, -1, -1, -1, 23}));
  EXPECT_EQ(0, std::memcmp(p.achievementBlock, want.achievementBlock, 288));
  EXPECT_EQ(p.artefactCount(), 3);
  EXPECT_EQ(p.changed, 0);
}

TEST_F(ProfileTest, ValidityNeedsTheExactSizeTheCrcAndAName) {
  Bytes good = goldenImage();
  Bytes flipped = good;
  flipped[200] = static_cast<char>(flipped[200] ^ 0x10);
  Bytes unnamed = good;
  unnamed[0] = unnamed[1] = '\0';
  struct Case {
    const char* label;
    Bytes bytes;
    bool valid;
  } cases[] = {
      {"golden", good, true},
      {"409 bytes", good.substr(0, 409), false},
      {"411 bytes", good + '\0', false},
      {"a flipped bit", flipped, false},
      {"an empty name", unnamed, false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    UserProfile p;
    EXPECT_EQ(loaded(c.bytes, p), c.valid) << c.label;
  }
}

TEST_F(ProfileTest, StoredLevelsPastTheGradesLoadAsNone) {
  for (int stored : {255, 80, 79, 0}) {
    UserProfile record = goldenRecord();
    record.currentLevel = stored;  // save writes the low byte
    UserProfile back;
    ASSERT_TRUE(loaded(saved(record), back)) << stored;
    EXPECT_EQ(back.currentLevel, stored < 80 ? stored : -1) << stored;
  }
  UserProfile none = goldenRecord();
  none.currentLevel = -1;
  EXPECT_EQ(static_cast<uint8_t>(saved(none)[29]), 255);
}

TEST_F(ProfileTest, LongNamesAreCutAtTheirLastBlank) {
  struct Case {
    const char* text;
    std::u16string want;
  } cases[] = {
      {"abcde fgh ijklm", u"abcde fgh"},
      {"abcdefghijklmno", u"abcdefghijk"},
      {"short one", u"short one"},
      {"", u""},
  };
  for (const Case& c : cases) {
    UserProfile p;
    p.setName(c.text);
    EXPECT_EQ(std::u16string(p.name), c.want) << c.text;
    EXPECT_EQ(p.name[11], 0) << c.text;
    EXPECT_EQ(p.changed, 1);
  }
  UserProfile empty;
  EXPECT_EQ(empty.id(), 61322) << "the CRC-16 of 24 zero bytes";
}

// Another build or a hand edit may fill all 12 name units without a terminator;
// the grades that follow the name in the record are not part of it.
TEST_F(ProfileTest, ANameFillingItsFieldConvertsWithoutTheGradesAfterIt) {
  struct Case {
    const char* label;
    std::u16string units;
    const char* want;
  } cases[] = {
      {"twelve letters", u"abcdefghijkl", "abcdefghijkl"},
      {"twelve with a two-byte letter", u"Chlo\u00EB Bronte", "Chlo\xC3\xAB Bronte"},
      {"eleven and the terminator", u"abcdefghijk", "abcdefghijk"},
  };
  for (const Case& c : cases) {
    ASSERT_LE(c.units.size(), 12u) << c.label;
    Bytes b = goldenImage();
    for (size_t i = 0; i < 12; ++i) {
      char16_t unit = i < c.units.size() ? c.units[i] : 0;
      b[2 * i] = static_cast<char>(unit & 0xFF);
      b[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    uint32_t crc = kavrion::crc32(b.data(), 406);
    for (int i = 0; i < 4; ++i) b[406 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    UserProfile p;
    ASSERT_TRUE(loaded(b, p)) << c.label;
    ASSERT_NE(p.grade[0], 0) << "the unit after the name field is not zero";
    EXPECT_EQ(std::string(p.utf8Name().c_str()), c.want) << c.label;
  }
}

TEST_F(ProfileTest, TwoEquippedArtefactsOfOneSlotLoadAsTheHigher) {
  UserProfile p = goldenRecord();
  p.equipped[1] = 4;
  Bytes b = saved(p);
  // Add artefact 6 (slot 1) to the equipped word and re-save through a record
  // that holds both: only the file can say two of a slot.
  uint32_t bits = (1u << 4) | (1u << 6) | (1u << 23);
  for (int i = 0; i < 4; ++i) b[114 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  // Re-sealed with the engine's CRC, which the golden image pins.
  uint32_t crc = kavrion::crc32(b.data(), 406);
  for (int i = 0; i < 4; ++i) b[406 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  UserProfile back;
  ASSERT_TRUE(loaded(b, back));
  EXPECT_EQ(back.equipped[1], 6);
  EXPECT_EQ(back.equipped[5], 23);
}

TEST_F(ProfileTest, LoadingKeepsValidFilesRenumberedAndDeletesBadOnes) {
  writeFile("users/profile_1.sav", namedImage("Ann"));
  writeFile("users/profile_2.sav", namedImage("Bob").substr(0, 409));
  writeFile("users/profile_3.sav", namedImage("Cid"));
  writeFile("users/profile_4.sav", namedImage("Dee"));
  EXPECT_FALSE(store_.loadProfiles()) << "a bad file makes the warning show";
  ASSERT_EQ(store_.userCount(), 3);
  EXPECT_EQ(std::u16string(store_.userAt(0).name), u"Ann");
  EXPECT_EQ(std::u16string(store_.userAt(1).name), u"Cid");
  EXPECT_EQ(std::u16string(store_.userAt(2).name), u"Dee");
  EXPECT_EQ(readFile("users/profile_2.sav"), namedImage("Cid"));
  EXPECT_EQ(readFile("users/profile_3.sav"), namedImage("Dee"));
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_4.sav")));
  EXPECT_EQ(store_.currentUserIndex(), 0) << "no stored id: the first user";
}

TEST_F(ProfileTest, TheStoredIdSelectsTheFirstUserOfThatName) {
  writeFile("users/profile_1.sav", namedImage("Ann"));
  writeFile("users/profile_2.sav", namedImage("Bob"));
  writeFile("users/profile_3.sav", namedImage("Bob"));
  UserProfile bob;
  bob.setName("Bob");
  kavrion::app::settings::setUserProfile(bob.id());
  EXPECT_TRUE(store_.loadProfiles());
  EXPECT_EQ(store_.currentUserIndex(), 1);
  EXPECT_EQ(kavrion::app::settings::getUserProfile(), bob.id());
  EXPECT_EQ(*kavrion::app::settings::getValue(settingskeys::kGameCursor), "true");
}

// The settings file's volume text survives a start when the profile stores it as the
// same word; another word is the profile's and goes into the settings.
TEST_F(ProfileTest, SelectingAUserKeepsTheSettingsVolumesItStoresAsTheSameWords) {
  namespace settings = kavrion::app::settings;
  auto step = [](float word) { return word / 65535.0f; };  // as a load reads it
  struct Case {
    float settingsMusic, settingsSound;
    float profileMusic, profileSound;
    float music, sound;  // in the profile afterwards, and as text in the settings
  } cases[] = {
      {0.75f, 0.45f, step(49151), step(29490), 0.75f, 0.45f},  // the defaults
      {0.75f, 0.45f, step(32767), step(29490), step(32767), 0.45f},
      {0.75f, 0.45f, step(49150), step(29491), step(49150), step(29491)},  // a step off
      {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
      {0.00001f, 0.99999f, 0.0f, step(65534), 0.00001f, 0.99999f},
  };
  ASSERT_TRUE(store_.addUser());
  store_.userAt(0).setName("Ann");
  for (const Case& c : cases) {
    UserProfile& user = store_.userAt(0);
    user.musicVolume = c.profileMusic;
    user.soundVolume = c.profileSound;
    user.changed = 0;
    settings::setFloat(settingskeys::kMusicVolume, c.settingsMusic);
    settings::setFloat(settingskeys::kSoundVolume, c.settingsSound);
    ASSERT_TRUE(store_.selectUser(0));
    EXPECT_EQ(settings::getFloat(settingskeys::kMusicVolume), throughText(c.music)) << c.profileMusic;
    EXPECT_EQ(settings::getFloat(settingskeys::kSoundVolume), throughText(c.sound)) << c.profileSound;
    EXPECT_EQ(user.musicVolume, c.music) << c.profileMusic;
    EXPECT_EQ(user.soundVolume, c.sound) << c.profileSound;
    EXPECT_EQ(user.changed, 0) << "the stored words are the same";
  }
}

TEST_F(ProfileTest, DeletingAUserRenumbersTheFiles) {
  for (const char* name : {"Ann", "Bob", "Cid"}) {
    ASSERT_TRUE(store_.addUser());
    store_.userAt(store_.userCount() - 1).setName(name);
  }
  store_.selectUser(2);
  store_.saveProfiles(false);
  ASSERT_TRUE(std::filesystem::exists(path("users/profile_3.sav")));
  EXPECT_TRUE(store_.deleteUser(0));
  EXPECT_EQ(store_.userCount(), 2);
  EXPECT_EQ(store_.currentUserIndex(), 1) << "min(current, count - 1), not shifted";
  EXPECT_EQ(readFile("users/profile_1.sav").substr(0, 6), Bytes("B\0o\0b\0", 6));
  EXPECT_EQ(readFile("users/profile_2.sav").substr(0, 6), Bytes("C\0i\0d\0", 6));
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_3.sav")));
  EXPECT_TRUE(store_.deleteUser(1));
  EXPECT_FALSE(store_.deleteUser(0)) << "the last user stays";
}

TEST_F(ProfileTest, TheUsersListHoldsFive) {
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(store_.addUser());
  EXPECT_FALSE(store_.addUser());
  EXPECT_EQ(store_.userCapacity(), 5);
}

TEST_F(ProfileTest, AnUnnamedRecordIsNotWrittenAndLeavesNoOlderFile) {
  writeFile("users/profile_1.sav", namedImage("Old"));
  ASSERT_TRUE(store_.addUser());
  store_.saveProfiles(true);
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_1.sav")));
  EXPECT_TRUE(store_.hasNoNamedUser());
  store_.userAt(0).setName("New");
  store_.saveProfiles(false);
  EXPECT_EQ(readFile("users/profile_1.sav").size(), 410u);
  EXPECT_EQ(store_.userAt(0).changed, 0);
}

// A file that appears under the unnamed user's number after its old file went
// stands for a second deletion: it must survive the following frames, while a
// file written since and the older file a renumbering moves the user onto go.
TEST_F(ProfileTest, AnUnnamedUsersOldFileIsRemovedOnlyOnce) {
  writeFile("users/profile_1.sav", namedImage("Old"));
  ASSERT_TRUE(store_.addUser());
  store_.userAt(0).changed = 1;
  store_.saveProfiles(false);
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_1.sav")));
  writeFile("users/profile_1.sav", "planted");
  for (int frame = 0; frame < 3; ++frame) store_.saveProfiles(false);
  EXPECT_EQ(readFile("users/profile_1.sav"), "planted") << "removed again in a later frame";
  EXPECT_EQ(store_.userAt(0).changed, 1) << "still not written";
  store_.userAt(0).setName("Ann");
  store_.saveProfiles(false);
  store_.userAt(0).setName("");
  store_.saveProfiles(false);
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_1.sav"))) << "written since";

  store_.clear();
  std::filesystem::remove(path("users/profile_1.sav"));
  for (const char* name : {"Ann", "Bob", ""}) {
    ASSERT_TRUE(store_.addUser());
    store_.userAt(store_.userCount() - 1).setName(name);
  }
  store_.saveProfiles(true);
  ASSERT_TRUE(std::filesystem::exists(path("users/profile_2.sav")));
  EXPECT_TRUE(store_.deleteUser(0));
  EXPECT_EQ(readFile("users/profile_1.sav").substr(0, 6), Bytes("B\0o\0b\0", 6));
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_2.sav")))
      << "Bob's old file under the unnamed user's new number";
  EXPECT_FALSE(std::filesystem::exists(path("users/profile_3.sav")));
}

TEST_F(ProfileTest, ASaveThatCannotWriteItsTemporaryFileKeepsTheOldFile) {
  Bytes old = namedImage("Old");
  writeFile("users/profile_1.sav", old);
  std::filesystem::create_directories(path("users/profile_1.sav.tmp"));
  ASSERT_TRUE(store_.addUser());
  store_.userAt(0).setName("New");
  store_.saveProfiles(false);
  EXPECT_EQ(readFile("users/profile_1.sav"), old);
  EXPECT_EQ(store_.userAt(0).changed, 1) << "it stays changed for the next frame";
  ASSERT_FALSE(g_lines.empty());
  EXPECT_NE(g_lines[0].find("orvu::ProfileStore::saveUser: cannot write"), std::string::npos);
}

TEST_F(ProfileTest, TheCurrentUsersSaveCarriesTheAchievementRows) {
  ASSERT_TRUE(store_.addUser());
  store_.userAt(0).setName("Ann");
  store_.selectUser(0);
  achievements_.achievements[53].value = 0x01020304;
  store_.saveProfiles(false);
  Bytes b = readFile("users/profile_1.sav");
  ASSERT_EQ(b.size(), 410u);
  EXPECT_EQ(b.substr(118 + 4 * 53, 4), Bytes("\x04\x03\x02\x01", 4));
  EXPECT_FALSE(achievements_.isDirty());
}

TEST_F(ProfileTest, ALevelsStatisticsAddUpInTheCurrentUsersSavedBlock) {
  // The counters in the order of the level's record, each at its offset in the
  // 72-byte statistics block after the 54 rows.
  struct Counter {
    int32_t LevelStatistics::*field;
    size_t offset;
  };
  const Counter counters[] = {
      {&LevelStatistics::totalScore, 0},       {&LevelStatistics::placeBuildings, 4},
      {&LevelStatistics::arables, 8},          {&LevelStatistics::quarries, 12},
      {&LevelStatistics::groves, 16},          {&LevelStatistics::marketDeals, 20},
      {&LevelStatistics::templesRepaired, 24}, {&LevelStatistics::workersAtEnd, 28},
      {&LevelStatistics::ghostsBanished, 32},  {&LevelStatistics::treesCut, 36},
      {&LevelStatistics::stoneDams, 40},       {&LevelStatistics::lakesUsed, 44},
      {&LevelStatistics::chestsOpened, 48},    {&LevelStatistics::bridgesRepaired, 52},
      {&LevelStatistics::repairs, 56},
  };
  LevelStatistics played;
  EXPECT_EQ(reinterpret_cast<const char*>(&played.totalScore) -
                reinterpret_cast<const char*>(&played.grade),
            4);
  for (const Counter& c : counters) {
    EXPECT_EQ(reinterpret_cast<const char*>(&(played.*c.field)) -
                  reinterpret_cast<const char*>(&played.totalScore),
              static_cast<std::ptrdiff_t>(c.offset))
        << "the record keeps the block's order";
  }
  for (size_t i = 0; i < std::size(counters); ++i) {
    played.*counters[i].field = static_cast<int32_t>(i + 1) * 0x01010101;
  }
  ASSERT_TRUE(store_.addUser());
  store_.userAt(0).setName("Ann");
  store_.selectUser(0);
  store_.saveProfiles(true);
  ASSERT_FALSE(achievements_.isDirty());
  played.grade = 5;
  played.boosterUsed = false;
  achievements_.addLevelStatistics(12, played);  // twice, without a booster
  achievements_.addLevelStatistics(12, played);
  LevelStatistics boosted;
  boosted.totalScore = -50;  // what is not above 0 is not added
  boosted.repairs = 1;
  boosted.boosterUsed = true;
  achievements_.addLevelStatistics(3, boosted);
  EXPECT_TRUE(achievements_.isDirty());
  store_.saveProfiles(false);
  const Bytes b = readFile("users/profile_1.sav");
  ASSERT_EQ(b.size(), 410u);
  constexpr size_t kBlock = 118 + 4 * AchievementsSystem::kRowCount;
  auto valueAt = [&b](size_t offset) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v |= uint32_t(uint8_t(b[kBlock + offset + k])) << (8 * k);
    return v;
  };
  for (size_t i = 0; i < std::size(counters); ++i) {
    const uint32_t twice = 2u * static_cast<uint32_t>(i + 1) * 0x01010101u;
    EXPECT_EQ(valueAt(counters[i].offset),
              counters[i].field == &LevelStatistics::repairs ? twice + 1 : twice)
        << "offset " << counters[i].offset;
  }
  // The levels done without a booster, one bit each from offset 60: index 12 only.
  EXPECT_EQ(b.substr(kBlock + 60, 10), Bytes("\x00\x10\0\0\0\0\0\0\0\0", 10));
  EXPECT_FALSE(achievements_.isDirty());
}

// A folder that cannot take the save, blocked in three ways: the save is one log
// line for the whole run of failures, an unforced retry waits SaveRetry::kRetryMs
// after the failed attempt however often the record changes, a forced save tries
// at once, the failure is reported once, and the old file stays whole. A save
// that works ends the run: the next failure is logged and reported again.
TEST_F(ProfileTest, AnUnwritableFolderIsLoggedOnceRetriedAfterTheIntervalAndReportedOnce) {
  namespace sfs = std::filesystem;
  struct Case {
    const char* name;
    void (*block)(const std::string& users);
    void (*unblock)(const std::string& users);
    const char* line;
    bool oldFileThere;
  };
  const Case cases[] = {
      {"a folder where the temporary file must be",
       [](const std::string& users) { sfs::create_directories(users + "/profile_1.sav.tmp/x"); },
       [](const std::string& users) { sfs::remove_all(users + "/profile_1.sav.tmp"); },
       "cannot write", true},
      {"a file where the users folder must be",
       [](const std::string& users) {
         sfs::remove_all(users);
         std::ofstream(users) << "not a folder";
       },
       [](const std::string& users) {
         sfs::remove(users);
         sfs::create_directories(users);
       },
       "cannot write", false},
      {"a folder where the profile must be",
       [](const std::string& users) {
         sfs::remove_all(users + "/profile_1.sav");
         sfs::create_directories(users + "/profile_1.sav/x");
       },
       [](const std::string& users) { sfs::remove_all(users + "/profile_1.sav"); }, "cannot save",
       false},
  };
  const Bytes old = namedImage("Old");
  const std::string users = path("users");
  const uint32_t retry = SaveRetry::kRetryMs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_.clear();
    store_.setUsersFolder((users + "/").c_str());
    sfs::remove_all(users);
    sfs::create_directories(users);
    if (c.oldFileThere) writeFile("users/profile_1.sav", old);
    c.block(users);
    g_lines.clear();
    ASSERT_TRUE(store_.addUser());
    store_.userAt(0).setName("New");
    store_.now = 1000;
    store_.saveProfiles(false);
    ASSERT_EQ(saveLines(), 1);
    EXPECT_NE(g_lines.back().find(c.line), std::string::npos) << g_lines.back();
    EXPECT_TRUE(store_.isSaveFailing());
    EXPECT_TRUE(store_.takeSaveFailure());
    EXPECT_FALSE(store_.takeSaveFailure()) << "reported once";

    // Twenty seconds of frames, the record changing in many of them: the retries
    // that fall due fail quietly.
    for (int frame = 0; frame < 1250; ++frame) {
      store_.now += 16;
      if (frame % 50 == 0) store_.userAt(0).setCurrentLevel(frame / 50);
      store_.saveProfiles(false);
    }
    EXPECT_EQ(saveLines(), 1) << "logged again while still failing";
    EXPECT_FALSE(store_.takeSaveFailure());
    EXPECT_EQ(store_.userAt(0).changed, 1);
    if (c.oldFileThere) {
      EXPECT_EQ(readFile("users/profile_1.sav"), old);
    }

    // The next attempt, quiet, starts the wait again; once the folder works, a
    // change alone does not bring the retry forward: it comes with the interval.
    store_.now += retry;
    store_.saveProfiles(false);
    c.unblock(users);
    store_.userAt(0).setCurrentLevel(40);
    for (uint32_t waited = 16; waited < retry; waited += 16) {
      store_.now += 16;
      store_.saveProfiles(false);
    }
    EXPECT_TRUE(store_.isSaveFailing()) << "retried before the interval";
    store_.now += 16;
    store_.saveProfiles(false);
    EXPECT_FALSE(store_.isSaveFailing());
    EXPECT_EQ(readFile("users/profile_1.sav").substr(0, 6), Bytes("N\0e\0w\0", 6));
    EXPECT_EQ(store_.userAt(0).changed, 0);
    EXPECT_EQ(saveLines(), 1);
    EXPECT_FALSE(store_.takeSaveFailure());

    // A failure after the success is a new run: logged and reported again. A forced
    // save (the quit) does not wait for the interval.
    c.block(users);
    store_.userAt(0).setCurrentLevel(41);
    store_.now += 16;
    store_.saveProfiles(false);
    EXPECT_EQ(saveLines(), 2);
    EXPECT_TRUE(store_.takeSaveFailure());
    c.unblock(users);
    store_.now += 16;
    store_.saveProfiles(false);
    EXPECT_TRUE(store_.isSaveFailing());
    store_.saveProfiles(true);
    EXPECT_FALSE(store_.isSaveFailing());
    EXPECT_EQ(readFile("users/profile_1.sav").size(), 410u);
    EXPECT_EQ(saveLines(), 2);
  }
}

}  // namespace
}  // namespace orvu
