// orvu::ProfileStore: adding, deleting, selecting, saving and loading the users' profiles.
#include "orvu/data/ProfileStore.h"

#include <cstdlib>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageFile.h"
#include "kavrion/os/Clock.h"
#include "kavrion/os/Os.h"
#include "orvu/data/AchievementsSystem.h"
#include "orvu/data/SettingsKeys.h"

namespace orvu {
namespace {

using kavrion::String;
namespace settings = kavrion::app::settings;
namespace fs = kavrion::filesystem;

// The temporary file shares the profile's folder, and loadProfiles never reads names with this
// suffix.
constexpr const char* kTemporarySuffix = ".tmp";

}  // namespace

// The gone flags and the retry state describe files in the old folder, so both start afresh.
// Loaded users stay.
void ProfileStore::setUsersFolder(const String& folder) {
  folder_ = folder;
  for (bool& gone : fileGone_) gone = false;
  saving_ = SaveRetry();
}

uint32_t ProfileStore::nowMs() const { return kavrion::os::getTimeMs(); }

String ProfileStore::getProfilePath(int32_t number) const {
  String name("profile_%1.sav");
  name.argInt(number);
  String path(folder_);
  fs::joinPath(path, name.c_str());
  return path;
}

bool ProfileStore::addUser() {
  if (userCount() >= kCapacity) return false;
  // The constructor reserved kCapacity records, so adding one leaves references to the others
  // valid.
  users_.emplace_back();
  UserSettings options;
  options.musicVolume = settings::getFloat(settingskeys::kMusicVolume);
  options.soundVolume = settings::getFloat(settingskeys::kSoundVolume);
  options.windowed = settings::getBool(settingskeys::kWindowed) ? 1 : 0;
  options.gameCursor = settings::getBool(settingskeys::kGameCursor) ? 1 : 0;
  users_.back().setSettings(options);
  return true;
}

// Files are numbered by position, so every record after the erased one changes its file. Deleting
// index 1 of three users removes file 3 and writes the two left as files 1 and 2.
bool ProfileStore::deleteUser(int32_t index) {
  if (userCount() < 2 || index < 0 || index >= userCount()) return false;
  users_.erase(users_.begin() + index);
  int32_t last = userCount() - 1;
  // Requiring two users keeps last at 0 or more. With three users and current_ 2, the selection
  // falls back to 1.
  selectUser(current_ < last ? current_ : last);
  removeFile(userCount() + 1);
  // Forced, because a record that only moved to another number is not marked changed.
  saveProfiles(true);
  return true;
}

bool ProfileStore::selectUser(int32_t index) {
  if (index < 0 || index >= userCount()) return false;
  current_ = index;
  UserProfile& user = users_[static_cast<size_t>(index)];
  settings::setUserProfile(user.id());
  // Takes the volumes still in the settings, so it must run before the next lines overwrite them.
  user.matchVolumes(settings::getFloat(settingskeys::kMusicVolume),
                    settings::getFloat(settingskeys::kSoundVolume));
  settings::setFloat(settingskeys::kMusicVolume, user.musicVolume);
  settings::setFloat(settingskeys::kSoundVolume, user.soundVolume);
  settings::setBool(settingskeys::kWindowed, user.windowed != 0);
  settings::setBool(settingskeys::kGameCursor, user.gameCursor != 0);
  if (applySettings_) applySettings_();
  if (achievements_) achievements_->load(user.achievementBlock);
  return true;
}

void ProfileStore::removeFile(int32_t number) {
  kavrion::os::deleteFile(getProfilePath(number).c_str());
  setFileGone(number, true);
}

bool ProfileStore::saveUser(int32_t index) {
  UserProfile& user = users_[static_cast<size_t>(index)];
  String path = getProfilePath(index + 1);
  if (!user.hasName()) {
    // Not written until named; an older file under this number would be called
    // corrupt at the next start.
    if (!fileGone_[static_cast<size_t>(index)]) removeFile(index + 1);
    return true;
  }
  constexpr const char* kWhere = "orvu::ProfileStore::saveUser";
  // The retry state changes only after a whole pass, so the first failing pass logs each failed
  // file and later ones stay silent.
  const bool quiet = saving_.isFailing();
  String temporary = path + kTemporarySuffix;
  fs::StorageFile* file = fs::openStorageFile(temporary.c_str(), fs::StorageMode::Write);
  if (!file) {
    if (!quiet) kavrion::log("%s: cannot write '%s'", kWhere, temporary.c_str());
    // A forced save may reach an unchanged record; marking it lets the unforced retry pick it up.
    user.changed = 1;
    return false;
  }
  // The live achievement rows belong to the current user; any other record is saved without them.
  AchievementsSystem* rows = index == current_ ? achievements_ : nullptr;
  bool written = user.save(file, rows) && file->flush();
  delete file;
  if (!written || !kavrion::os::moveFile(temporary.c_str(), path.c_str())) {
    if (!quiet) kavrion::log("%s: cannot save '%s'", kWhere, path.c_str());
    kavrion::os::deleteFile(temporary.c_str());
    user.changed = 1;
    return false;
  }
  setFileGone(index + 1, false);
  return true;
}

void ProfileStore::saveProfiles(bool force) {
  const uint32_t now = nowMs();
  if (!force && !saving_.isDue(now)) return;
  // Read once before the loop, so every user in the pass is judged by the same answer.
  bool rowsChanged = achievements_ && achievements_->isDirty();
  bool tried = false, allSaved = true;
  for (int32_t i = 0; i < userCount(); ++i) {
    if (!users_[static_cast<size_t>(i)].changed && !rowsChanged && !force) continue;
    tried = true;
    // saveUser stands first so that an earlier failure does not short-circuit the remaining users.
    allSaved = saveUser(i) && allSaved;
  }
  // One pass is one attempt: a file that fails while another works still fails.
  if (!allSaved) {
    saving_.failed(now);
  } else if (tried) {
    // A pass that tried no record leaves the retry state as it was.
    saving_.succeeded();
  }
}

// Expects an empty list, since the renumbering compares the user count with the file number.
bool ProfileStore::loadProfiles() {
  kavrion::os::createDirectory(folder_);
  bool bad = false;
  for (int32_t number = 1; number <= kCapacity; ++number) {
    String path = getProfilePath(number);
    fs::StorageFile* file = fs::openStorageFile(path.c_str(), fs::StorageMode::Read);
    if (!file) continue;
    if (!UserProfile::isValidFile(file)) {
      // Released before the deletion, as some systems refuse to delete an open file.
      delete file;
      bad = true;
      kavrion::log("%s: removed the damaged profile '%s'", "orvu::ProfileStore::loadProfiles",
                   path.c_str());
      removeFile(number);
      continue;
    }
    // addUser fills in the settings' options first, then the file's contents are loaded over that
    // record.
    if (addUser()) users_.back().load(file);
    delete file;
    // Closes gaps: with files 1 and 3 only, file 3 becomes user 2 and moves to number 2, a number
    // already passed.
    if (userCount() != number &&
        kavrion::os::moveFile(path.c_str(), getProfilePath(userCount()).c_str())) {
      setFileGone(number, true);
      setFileGone(userCount(), false);
    }
  }
  const String* stored = settings::getValue(settingskeys::kUserProfile);
  // A missing or non-numeric value gives 0; when no id matches, the first user is selected.
  int32_t wanted = stored ? static_cast<int32_t>(std::strtol(stored->c_str(), nullptr, 10)) : 0;
  current_ = 0;
  for (int32_t i = 0; i < userCount(); ++i) {
    if (users_[static_cast<size_t>(i)].id() == wanted) {
      selectUser(i);
      return !bad;
    }
  }
  if (!users_.empty()) selectUser(0);
  return !bad;
}

// Also true for an empty list.
bool ProfileStore::hasNoNamedUser() const {
  for (const UserProfile& user : users_) {
    if (user.hasName()) return false;
  }
  return true;
}

// Forgets the records only; files on disk, the folder and the achievements pointer stay.
void ProfileStore::clear() {
  users_.clear();
  current_ = 0;
  for (bool& gone : fileGone_) gone = false;
  saving_ = SaveRetry();
}

ProfileStore& profileStore() {
  // Built on the first call.
  static ProfileStore store;
  return store;
}

}  // namespace orvu
