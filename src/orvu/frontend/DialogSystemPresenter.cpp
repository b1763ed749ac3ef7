// orvu::DialogSystemPresenter: the registration with the dialog system and the logged line.
#include "orvu/frontend/DialogSystemPresenter.h"

#include "kavrion/core/Log.h"
#include "kavrion/game/strategy/DialogSystem.h"

namespace orvu {

const char* const DialogSystemPresenter::kSpeakers[kSpeakerCount] = {
    "leader",     "luche_zara",  "indi_ana",     "fimi_am", "podha_lim", "indus",
    "bandit",     "ghost",       "aukele_nui",   "kuhana_miru", "makea_tutara", "miru",
    "namaka",     "vergi_liy",   "lampman",      "wizard",  "giant"};
const char* const DialogSystemPresenter::kMoods[kMoodCount] = {"normal", "evil", "wonder"};

DialogSystemPresenter::DialogSystemPresenter(kavrion::game::strategy::DialogSystem& dialogs) {
  dialogs.speakers = kSpeakers;
  dialogs.speakerCount = kSpeakerCount;
  dialogs.moods = kMoods;
  dialogs.moodCount = kMoodCount;
  dialogs.presenter = this;
}

void DialogSystemPresenter::showLine(int32_t speaker, int32_t mood, const char* key,
                                     const char* text) {
  active_ = true;
  kavrion::log("%s: %s (%d, %d): %s", "orvu::DialogSystemPresenter::showLine", key, speaker, mood,
               text);
}

}  // namespace orvu
