// orvu::UserProfile: the record's setters and getters and its little-endian file with its CRC.
#include "orvu/data/UserProfile.h"

#include <cstring>
#include <vector>

#include "kavrion/core/Crc.h"
#include "kavrion/core/Strings.h"
#include "kavrion/filesystem/File.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/LevelStatistics.h"

namespace orvu {
namespace {

// Where each field starts in the file. The 24 name bytes come first, the 80 one-byte grades run
// from 30 to 109, and the achievement block starts at 118. buildImage and load share these
// numbers, so moving one makes existing profile files read wrongly.
constexpr int32_t kMusicOffset = 24;
constexpr int32_t kSoundOffset = 26;
constexpr int32_t kFlagsOffset = 28;
constexpr int32_t kLevelOffset = 29;
constexpr int32_t kGradesOffset = 30;
constexpr int32_t kOwnedOffset = 110;
constexpr int32_t kEquippedOffset = 114;
constexpr int32_t kBlockOffset = 118;
constexpr uint8_t kFlagWindowed = 1;
constexpr uint8_t kFlagGameCursor = 2;
constexpr float kVolumeScale = 65535.0f;
// load copies kBlockBytes into achievementBlock and buildImage copies as many out; a larger block
// would run past the array.
static_assert(AchievementsSystem::kBlockBytes <= UserProfile::kAchievementBlockSize);

// Bytes are shifted out one at a time, so the file is the same whatever the machine's byte order.
// Bits above the low 16 are dropped.
void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t get32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The stored volume: the fraction of 65535, truncated; outside 0..1 clamped. A
// volume that went through the settings file's six digits comes back up to 0.04 of
// a step below its word; truncating that would lose a step on every start, so the
// truncation allows for it.
constexpr float kTextSlack = 0.05f;  // of a step
// The negated test also sends a NaN to 0. Example of the slack: word 32770 is 0.500038 in six
// digits, which gives 32769.99; adding 0.05 before truncating brings back 32770 instead of 32769.
uint16_t volumeWord(float volume) {
  if (!(volume > 0.0f)) return 0;
  if (volume >= 1.0f) return 65535;
  auto word = static_cast<uint32_t>(volume * kVolumeScale + kTextSlack);
  return static_cast<uint16_t>(word < 65535 ? word : 65535);
}

}  // namespace

// The record's members have no initial values of their own, so the constructor relies on this to
// set each one; a new field has to be set here too.
void UserProfile::reset() {
  std::memset(name, 0, sizeof name);
  std::memset(grade, 0, sizeof grade);
  currentLevel = kNoLevel;
  musicVolume = soundVolume = 0.0f;
  windowed = 0;
  gameCursor = 1;
  std::memset(achievementBlock, 0, sizeof achievementBlock);
  for (int32_t& slot : equipped) slot = -1;
  std::memset(owned, 0, sizeof owned);
  changed = 0;
  newArtefacts = 0;
}

// The whole array is cleared first because id and buildImage read all 12 units: leftovers of a
// longer old name would change both. A null text counts as empty.
void UserProfile::setName(const char* text) {
  std::memset(name, 0, sizeof name);
  const char* source = text ? text : "";
  kavrion::strings::utf8ToUtf16(name, kNameUnits, source,
                                static_cast<uint32_t>(std::strlen(source)));
  // "Golden Harvest" has 14 characters; its last blank within the 12 units is at 6, so "Golden"
  // remains. Without a blank, the units stay as converted.
  if (kavrion::strings::utf8Length(source) >= static_cast<uint32_t>(kNameUnits)) {
    for (int32_t i = kNameUnits - 1; i >= 0; --i) {
      if (name[i] == u' ') {
        for (int32_t j = i; j < kNameUnits; ++j) name[j] = 0;
        break;
      }
    }
  }
  changed = 1;
}

// An unchanged level returns early, so the changed flag is raised only when there is something new
// to store.
void UserProfile::setCurrentLevel(int32_t index) {
  if (currentLevel == index) return;
  currentLevel = index;
  changed = 1;
}

void UserProfile::setSettings(const UserSettings& settings) {
  if (musicVolume == settings.musicVolume && soundVolume == settings.soundVolume &&
      windowed == settings.windowed && gameCursor == settings.gameCursor) {
    return;
  }
  musicVolume = settings.musicVolume;
  soundVolume = settings.soundVolume;
  windowed = settings.windowed;
  gameCursor = settings.gameCursor;
  changed = 1;
}

// For example, a stored 0.45 loads as 29490 / 65535, about 0.449989. Both give the word 29490, so
// the settings' 0.45 replaces the loaded value.
void UserProfile::matchVolumes(float music, float sound) {
  if (volumeWord(music) == volumeWord(musicVolume)) musicVolume = music;
  if (volumeWord(sound) == volumeWord(soundVolume)) soundVolume = sound;
}

UserSettings UserProfile::getSettings() const {
  return UserSettings{musicVolume, soundVolume, windowed, gameCursor};
}

void UserProfile::recordLevelResult(int32_t index, const LevelStatistics& result,
                                    const int32_t* stockByKind, int32_t stockKinds) {
  if (stockByKind) {
    // Artefact i is resource kind 16 + i, so the kinds 16 to 39 are looked up, and those at or
    // past stockKinds are skipped. Ownership is only added: a stock of zero takes nothing away,
    // and an artefact already owned is not counted as new again.
    for (int32_t i = 0; i < kArtefactCount; ++i) {
      int32_t kind = kFirstArtefactKind + i;
      if (owned[i] || kind >= stockKinds || stockByKind[kind] <= 0) continue;
      owned[i] = 1;
      ++newArtefacts;
      changed = 1;
    }
  }
  // A worse or equal grade leaves the stored one alone, and an index outside the 80 grades is
  // ignored.
  if (index >= 0 && index < kGradeCount && result.grade > grade[index]) {
    grade[index] = result.grade;
    changed = 1;
  }
}

kavrion::String UserProfile::utf8Name() const {
  // A name may fill all its units without a terminator; the grades follow it.
  char16_t units[kNameUnits + 1] = {};
  std::memcpy(units, name, sizeof name);
  // One UTF-16 unit needs at most three UTF-8 bytes, so 12 units and the terminator fit in 37.
  char text[kNameUnits * 3 + 1] = {};
  kavrion::strings::utf16ToUtf8(text, sizeof text, units);
  return text;
}

int32_t UserProfile::artefactCount() const {
  int32_t n = 0;
  for (uint8_t flag : owned) n += flag ? 1 : 0;
  return n;
}

// The units go in low byte first, as in the file, so the id does not depend on the machine. It is
// computed from the name alone: renaming the player changes the id that the settings refer to.
uint16_t UserProfile::id() const {
  uint8_t bytes[kavrion::kCrc16BlockSize] = {};
  for (int32_t i = 0; i < kNameUnits; ++i) put16(bytes + 2 * i, name[i]);
  return kavrion::crc16Ccitt(bytes);
}

// The 194 bytes are the 118 before the achievement block, the 72 of statistics and the 4 of the
// CRC.
int32_t UserProfile::fileSize() { return 4 * AchievementsSystem::kRowCount + 194; }

// The size is compared before anything is read, so the buffer and the CRC position rest on the
// expected length.
bool UserProfile::isValidFile(kavrion::filesystem::File* file) {
  if (!file || file->getSize() != static_cast<uint32_t>(fileSize())) return false;
  std::vector<uint8_t> image(file->getSize());
  bool read = file->seek(0) && file->read(image.data(), file->getSize());
  file->seek(0);
  if (!read) return false;
  size_t crcOffset = image.size() - 4;
  return kavrion::crc32(image.data(), crcOffset) == get32(image.data() + crcOffset) &&
         get16(image.data()) != 0;
}

// Neither the size nor the CRC is checked here, so isValidFile has to come first. A failed read
// returns before any field is touched and leaves the record as it was.
bool UserProfile::load(kavrion::filesystem::File* file) {
  std::vector<uint8_t> image(static_cast<size_t>(fileSize()));
  if (!file || !file->seek(0) || !file->read(image.data(), static_cast<uint32_t>(image.size()))) {
    return false;
  }
  const uint8_t* p = image.data();
  for (int32_t i = 0; i < kNameUnits; ++i) name[i] = static_cast<char16_t>(get16(p + 2 * i));
  musicVolume = static_cast<float>(get16(p + kMusicOffset)) / kVolumeScale;
  soundVolume = static_cast<float>(get16(p + kSoundOffset)) / kVolumeScale;
  windowed = (p[kFlagsOffset] & kFlagWindowed) ? 1 : 0;
  gameCursor = (p[kFlagsOffset] & kFlagGameCursor) ? 1 : 0;
  // 255 is "none"; any other byte past the grades names no level either.
  currentLevel = p[kLevelOffset] >= kGradeCount ? kNoLevel : p[kLevelOffset];
  for (int32_t i = 0; i < kGradeCount; ++i) grade[i] = p[kGradesOffset + i];
  uint32_t ownedBits = get32(p + kOwnedOffset);
  for (int32_t i = 0; i < kArtefactCount; ++i) owned[i] = (ownedBits >> i) & 1u;
  newArtefacts = 0;
  uint32_t equippedBits = get32(p + kEquippedOffset);
  for (int32_t& slot : equipped) slot = -1;
  // Four artefacts share a slot: artefact 9 goes to slot 9 / 4 = 2. If two bits of one slot are
  // set, the higher artefact wins, as the loop runs upward.
  for (int32_t a = 0; a < kArtefactCount; ++a) {
    if ((equippedBits >> a) & 1u) equipped[a / kArtefactsPerSlot] = a;
  }
  std::memcpy(achievementBlock, p + kBlockOffset, AchievementsSystem::kBlockBytes);
  changed = 0;
  return true;
}

// The caller provides fileSize() bytes. They are cleared first, so that bytes no field writes are
// zero.
void UserProfile::buildImage(uint8_t* image) const {
  std::memset(image, 0, static_cast<size_t>(fileSize()));
  for (int32_t i = 0; i < kNameUnits; ++i) put16(image + 2 * i, name[i]);
  put16(image + kMusicOffset, volumeWord(musicVolume));
  put16(image + kSoundOffset, volumeWord(soundVolume));
  image[kFlagsOffset] = static_cast<uint8_t>((windowed ? kFlagWindowed : 0) |
                                             (gameCursor ? kFlagGameCursor : 0));
  // kNoLevel, -1, becomes the byte 255 here, which load turns back into kNoLevel.
  image[kLevelOffset] = static_cast<uint8_t>(currentLevel);
  for (int32_t i = 0; i < kGradeCount; ++i) image[kGradesOffset + i] = static_cast<uint8_t>(grade[i]);
  uint32_t ownedBits = 0;
  for (int32_t i = 0; i < kArtefactCount; ++i) ownedBits |= owned[i] ? 1u << i : 0u;
  put32(image + kOwnedOffset, ownedBits);
  uint32_t equippedBits = 0;
  for (int32_t slot : equipped) {
    // An empty slot holds -1, which must not be used as a shift count.
    if (slot >= 0 && slot < kArtefactCount) equippedBits |= 1u << slot;
  }
  put32(image + kEquippedOffset, equippedBits);
  std::memcpy(image + kBlockOffset, achievementBlock, AchievementsSystem::kBlockBytes);
  size_t crcOffset = static_cast<size_t>(fileSize()) - 4;
  // This comes last, since the CRC covers every byte before it.
  put32(image + crcOffset, kavrion::crc32(image, crcOffset));
}

// The achievement rows are fetched before the image is built, otherwise the file would hold the
// block of the previous save or load. The changed flag is cleared only after a successful write,
// so a failed save can be tried again.
bool UserProfile::save(kavrion::filesystem::File* file, AchievementsSystem* achievements) {
  if (!file) return false;
  if (achievements) achievements->save(achievementBlock);
  std::vector<uint8_t> image(static_cast<size_t>(fileSize()));
  buildImage(image.data());
  if (!file->write(image.data(), static_cast<uint32_t>(image.size()))) return false;
  changed = 0;
  return true;
}

}  // namespace orvu
