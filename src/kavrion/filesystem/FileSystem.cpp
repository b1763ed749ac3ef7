// The provider registry: at most eight providers in the order they were added.
#include "kavrion/filesystem/FileSystem.h"

#include "kavrion/core/FixedArray.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Localization.h"
#include "kavrion/os/Os.h"

namespace kavrion::filesystem {

namespace {

// Slot order decides which provider wins a name, so removals must keep the order of the rest.
FixedArray<Provider*, limits::kMaxProviders> g_providers;

int32_t indexOf(const Provider* provider) {
  for (uint32_t i = 0; i < g_providers.count(); ++i) {
    if (g_providers[i] == provider) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

void init() { os::chooseAppDataQuery(); }

void shutdown() {
  while (!g_providers.isEmpty()) g_providers.removeAt(g_providers.count() - 1);
  os::clearAppDataQuery();
}

bool addProvider(Provider* provider) {
  if (!provider) return false;
  // Adding a provider again does not raise its priority: with folder then data registered, adding
  // folder once more still leaves data asked first.
  if (indexOf(provider) >= 0) return true;
  // The localised paths ask the registry which per-language files exist.
  localization::setFileTest(static_cast<bool (*)(const char*)>(&exists));
  return g_providers.add(provider);
}

bool removeProvider(Provider* provider) {
  int32_t index = indexOf(provider);
  // The sign test runs first, so indexOf's -1 is never cast to a huge unsigned index.
  return index >= 0 && g_providers.removeAt(static_cast<uint32_t>(index));
}

uint32_t getProviderCount() { return g_providers.count(); }

Provider* getProvider(uint32_t index) {
  return index < g_providers.count() ? g_providers[index] : nullptr;
}

File* open(const char* name) {
  if (!name || !name[0]) return nullptr;
  // i stays one above the slot, so the unsigned counter stops at 0 without wrapping: three
  // providers give slots 2, 1, 0.
  for (uint32_t i = g_providers.count(); i > 0; --i) {
    // A null result falls through to older providers, even when this one lists the name.
    if (File* file = g_providers[i - 1]->open(name)) return file;
  }
  return nullptr;
}

File* open(const String& name) { return open(name.c_str()); }

bool exists(const char* name) {
  if (!name || !name[0]) return false;
  for (Provider* provider : g_providers) {
    if (provider->exists(name)) return true;
  }
  return false;
}

bool exists(const String& name) { return exists(name.c_str()); }

void close(File* file) {
  if (!file) return;
  // The file holds a bare provider pointer, so close files before deleting their provider.
  if (Provider* provider = file->getProvider()) {
    provider->close(file);
  } else {
    delete file;
  }
}

}  // namespace kavrion::filesystem
