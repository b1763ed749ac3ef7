// The empty more-games service facade.
#include "kavrion/moregames/MoreGamesService.h"

namespace kavrion::moregames::service {

namespace {
// No function here sets this to true or the count below to anything but 0.
bool g_active = false;
uint32_t g_pending = 0;
}  // namespace

bool isActive() { return g_active; }
uint32_t pendingCount() { return g_pending; }

void clearState() {
  g_active = false;
  g_pending = 0;
}

// Reports success yet leaves the service inactive, so callers must not take true as active.
bool start() {
  g_active = false;
  return true;
}

bool startOffline() {
  g_active = false;
  return false;
}

void stop() { clearState(); }
void reset() { clearState(); }
void poll() {}

}  // namespace kavrion::moregames::service
