#pragma once
// The provider registry: every reader of the engine and the game opens its files
// here by a relative "/" name such as "sound/dialog_close.ogg".
//
// Order: open asks the most recently added provider first, exists walks from the
// first added to the last. The game adds the program folder, then "data.hpkg",
// then "localization.hpkg" (then the high-resolution packages), so
//   addProvider(folder); addProvider(data); addProvider(localization);
//   open("interface/x.tai")  -> localization's file if it has one, else data's,
//                               else the loose file in the program folder;
//   removeProvider(localization) makes data's file (or the loose one) visible again.
// The registry holds at most limits::kMaxProviders providers and owns none of them:
// their creator removes and then deletes them. Main thread only.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/filesystem/File.h"
#include "kavrion/filesystem/Provider.h"
#include "kavrion/filesystem/StorageFile.h"

namespace kavrion::filesystem {

// Called once by the engine's start-up, before any provider is added: lets the OS
// services choose how the application-data folder is found.
void init();

// Called at the engine's end: removes every provider still registered (last first)
// and forgets the application-data query. The providers are not deleted.
void shutdown();

// Appends a provider. False for null or a full registry; true without change when
// the provider is already registered.
bool addProvider(Provider* provider);

// Removes a registered provider, keeping the order of the others; false when it
// was not registered.
bool removeProvider(Provider* provider);

// The number of registered providers and the one at an index in adding order
// (null outside 0 .. count - 1).
uint32_t getProviderCount();
Provider* getProvider(uint32_t index);

// The file of the most recently added provider that opens the name; null for an
// empty or null name or when no provider has it. Give it back with close.
File* open(const char* name);
File* open(const String& name);

// True when any provider holds the name; false for an empty or null name.
bool exists(const char* name);
bool exists(const String& name);

// Hands a file back to the provider that opened it, or deletes it when it was
// opened directly; null is ignored.
void close(File* file);

}  // namespace kavrion::filesystem
