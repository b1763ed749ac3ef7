#pragma once
// The users list: up to five profiles, one file each ("profile_<n>.sav", n = index
// + 1) in the users folder, the current user, and the settings that follow the
// selected user. A file is replaced only through a finished temporary file beside
// it, so a failed save keeps the previous profile. A folder that cannot be written
// is logged once per run of failures and tried again every SaveRetry::kRetryMs
// (a forced save tries at once); the program asks takeSaveFailure to tell the
// player.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kavrion/core/String.h"
#include "orvu/data/SaveRetry.h"
#include "orvu/data/UserProfile.h"

namespace orvu {

class AchievementsSystem;

class ProfileStore {
 public:
  static constexpr int32_t kCapacity = 5;

  ProfileStore() { users_.reserve(kCapacity); }
  virtual ~ProfileStore() = default;

  // The folder the files live in (ends with "/").
  void setUsersFolder(const kavrion::String& folder);
  const kavrion::String& getUsersFolder() const { return folder_; }
  // Not owned; its rows go into the current user's block on save and come from it
  // on selection.
  void setAchievements(AchievementsSystem* achievements) { achievements_ = achievements; }
  // Called after a selection has written the user's options into the settings.
  void setApplySettings(void (*apply)()) { applySettings_ = apply; }

  kavrion::String getProfilePath(int32_t number) const;

  // A reset record given the options of the settings; false when full.
  bool addUser();
  // False with fewer than two users; renumbers the files.
  bool deleteUser(int32_t index);
  bool selectUser(int32_t index);
  // Every changed record (all of them when forced or when the achievements
  // changed); a record without a name is skipped and its old file removed, once
  // until a file is written under that number again. While saves fail, an
  // unforced call does nothing until the retry is due; a failed record stays
  // changed.
  void saveProfiles(bool force);
  // True once after a save failed where the one before had worked (or none was
  // made): the failure to tell the player about. A later success ends the run, so
  // a failure after it is reported again.
  bool takeSaveFailure() { return saving_.takeNewFailure(); }
  bool isSaveFailing() const { return saving_.isFailing(); }
  // Reads files 1 to 5: valid ones become users (renumbered without gaps), bad
  // ones are deleted; selects the user of "user_profile". False when a file was bad.
  bool loadProfiles();
  bool hasNoNamedUser() const;
  void clear();

  UserProfile& currentUser() { return users_[static_cast<size_t>(current_)]; }
  UserProfile& userAt(int32_t index) { return users_[static_cast<size_t>(index)]; }
  int32_t currentUserIndex() const { return current_; }
  int32_t userCount() const { return static_cast<int32_t>(users_.size()); }
  int32_t userCapacity() const { return kCapacity; }

 protected:
  // The clock of the retry; tests override it.
  virtual uint32_t nowMs() const;

 private:
  // The temporary file written, flushed and moved over the profile; false (the
  // old file untouched, the record still changed) when any step fails. True for
  // an unnamed record, which has nothing to write. Quiet while saves fail.
  bool saveUser(int32_t index);
  // Deletes the file of number (1 to kCapacity) and remembers that it is gone.
  void removeFile(int32_t number);
  void setFileGone(int32_t number, bool gone) { fileGone_[static_cast<size_t>(number - 1)] = gone; }

  std::vector<UserProfile> users_;
  int32_t current_ = 0;
  kavrion::String folder_;
  AchievementsSystem* achievements_ = nullptr;
  void (*applySettings_)() = nullptr;
  // Numbers whose file this store removed and has not written since: an unnamed
  // record is saved every frame and must not delete its file each time.
  bool fileGone_[kCapacity] = {};
  SaveRetry saving_;
};

// The process's one users list: the game's start fills it, every floor reads it.
ProfileStore& profileStore();

}  // namespace orvu
