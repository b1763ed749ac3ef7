#pragma once
// The online leaderboard: on this platform an empty facade. Nothing sets its flags;
// the achievements screen asks isAvailable to decide whether its button acts.
#include <cstdint>

namespace kavrion::leaderboard {

// Always false.
bool isAvailable();
// Clears the availability flag, the pending flag and the counter (engine init and
// shutdown).
void clearState();

// Clears the availability flag; reports success.
bool start();
// Clears the availability flag; reports failure.
bool startOffline();
void stop();
void reset();
// Whether the counter is non-zero.
bool hasPending();
// Always false.
bool isSignedIn();

}  // namespace kavrion::leaderboard
