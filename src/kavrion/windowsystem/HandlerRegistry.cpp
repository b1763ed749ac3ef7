// The fixed-size message-handler registry.
#include "kavrion/windowsystem/HandlerRegistry.h"

#include "kavrion/core/Limits.h"

namespace kavrion::windowsystem {

namespace {

// Keeps window and handler pairs in one fixed array whose first g_count slots are live, in
// registration order. Registering appends a pair, unregistering closes the gap it leaves, and
// dispatch walks the live slots. The array stores bare pointers and owns no handler.
struct Pair {
  void* window;
  WindowMessagesHandler* handler;
};

Pair g_pairs[limits::kMaxWindowHandlers];
uint32_t g_count = 0;

}  // namespace

bool registerHandler(void* window, WindowMessagesHandler* handler) {
  if (!window || !handler) return false;
  for (uint32_t i = 0; i < g_count; ++i) {
    if (g_pairs[i].window == window && g_pairs[i].handler == handler) return true;
  }
  if (g_count == limits::kMaxWindowHandlers) return false;
  g_pairs[g_count++] = {window, handler};
  return true;
}

bool unregisterHandler(WindowMessagesHandler* handler) {
  for (uint32_t i = 0; i < g_count; ++i) {
    if (g_pairs[i].handler != handler) continue;
    // Shifting down, rather than moving the last pair into the gap, keeps the order: A, B, C
    // without A becomes B, C.
    for (uint32_t j = i + 1; j < g_count; ++j) g_pairs[j - 1] = g_pairs[j];
    --g_count;
    return true;
  }
  return false;
}

bool dispatchMessage(WindowMessage& message) {
  bool handled = false;
  // A handler may unregister itself while it handles a message: the count is read
  // again on every step.
  for (uint32_t i = 0; i < g_count; ++i) {
    if (g_pairs[i].window != message.record->window) continue;
    // No early exit on success, so a later handler of the same window may still overwrite the
    // result.
    if (g_pairs[i].handler->handleMessage(message)) handled = true;
  }
  return handled;
}

void clearHandlers() { g_count = 0; }

uint32_t getHandlerCount() { return g_count; }

}  // namespace kavrion::windowsystem
