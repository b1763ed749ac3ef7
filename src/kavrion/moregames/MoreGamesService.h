#pragma once
// The publisher's more-games service: on this platform an empty facade beside the
// banner. Nothing sets its flag or its counter; the module's init and shutdown
// (the engine's init runs the module's) clear both.
#include <cstdint>

namespace kavrion::moregames::service {

// Always false.
bool isActive();
// The number of requests pending; always 0.
uint32_t pendingCount();
// Clears the flag and the counter.
void clearState();

// Clears the flag; reports success.
bool start();
// Clears the flag; reports failure.
bool startOffline();
// Both clear the flag and the counter.
void stop();
void reset();
// Nothing to do.
void poll();

}  // namespace kavrion::moregames::service
