#pragma once
// One player's record: options, the level to continue with, grades, artefacts and
// the achievement progress, stored as a fixed-size little-endian file
// "profile_<n>.sav" that ends with the CRC-32 of everything before it.
#include <cstdint>

#include "kavrion/core/String.h"

namespace kavrion::filesystem {
class File;
}

namespace orvu {

class AchievementsSystem;
struct LevelStatistics;

struct UserSettings {
  float musicVolume = 0.0f;
  float soundVolume = 0.0f;
  uint8_t windowed = 0;
  uint8_t gameCursor = 1;
};

struct UserProfile {
  static constexpr int32_t kNameUnits = 12;
  static constexpr int32_t kGradeCount = 80;
  static constexpr int32_t kArtefactCount = 24;
  static constexpr int32_t kSlotCount = 6;
  static constexpr int32_t kArtefactsPerSlot = 4;
  static constexpr int32_t kFirstArtefactKind = 16;
  static constexpr int32_t kAchievementBlockSize = 512;
  // The statistics block after the achievement rows.
  static constexpr int32_t kStatisticsSize = 72;
  static constexpr int32_t kNoLevel = -1;

  UserProfile() { reset(); }

  void reset();
  // At most 11 characters; a text of 12 or more is cut at its last blank.
  void setName(const char* text);
  void setCurrentLevel(int32_t index);
  void setSettings(const UserSettings& settings);
  UserSettings getSettings() const;
  // A volume the settings hold becomes the profile's own when it stores as the same
  // word: the settings file keeps six digits, the profile 1/65535 steps, and handing
  // the stored step back would move the file's text at every start. The stored
  // image does not change, so neither does the changed flag.
  void matchVolumes(float music, float sound);
  // Artefacts owned from the level's stock amounts (indexed by resource kind, null
  // when no level exists), then the better grade.
  void recordLevelResult(int32_t index, const LevelStatistics& result,
                         const int32_t* stockByKind, int32_t stockKinds);
  int32_t artefactCount() const;
  // The CRC-16/CCITT-FALSE of the 24 name bytes: the user's id in the settings.
  uint16_t id() const;
  bool hasName() const { return name[0] != 0; }
  // The name as UTF-8 text: the units up to the terminator, all 12 when there is none.
  kavrion::String utf8Name() const;

  // 4 x rows + 194 bytes.
  static int32_t fileSize();
  // The exact size, the CRC and a non-empty name; the position is left at 0.
  static bool isValidFile(kavrion::filesystem::File* file);
  // Reads a file found valid; false when it cannot be read.
  bool load(kavrion::filesystem::File* file);
  // The file image; the achievement system, when given, writes its rows into the
  // block first. False when the write fails (the record stays changed).
  bool save(kavrion::filesystem::File* file, AchievementsSystem* achievements = nullptr);
  // The file image of the record as save writes it.
  void buildImage(uint8_t* image) const;

  char16_t name[kNameUnits];
  int32_t grade[kGradeCount];
  int32_t currentLevel;
  float musicVolume;
  float soundVolume;
  uint8_t windowed;
  uint8_t gameCursor;
  uint8_t achievementBlock[kAchievementBlockSize];
  int32_t equipped[kSlotCount];  // an artefact of the slot, or -1
  uint8_t owned[kArtefactCount];
  uint8_t changed;
  int32_t newArtefacts;
};

}  // namespace orvu
