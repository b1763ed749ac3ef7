// The empty leaderboard facade.
#include "kavrion/app/Leaderboard.h"

namespace kavrion::leaderboard {

namespace {
bool g_available = false;
bool g_pending = false;
uint32_t g_counter = 0;
}  // namespace

bool isAvailable() { return g_available; }

void clearState() {
  g_available = false;
  g_pending = false;
  g_counter = 0;
}

bool start() {
  // Leaves g_pending and g_counter alone, unlike stop and reset.
  g_available = false;
  return true;
}

bool startOffline() {
  g_available = false;
  return false;
}

void stop() { clearState(); }
void reset() { clearState(); }
// Tests the counter, not g_pending; the counter is only ever set to 0, so this answers false.
bool hasPending() { return g_counter != 0; }
bool isSignedIn() { return false; }

}  // namespace kavrion::leaderboard
