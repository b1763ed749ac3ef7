// The textures map: file textures by name with their use counts, and the copies
// of software textures and render targets.
#include "kavrion/video/TexturesManager.h"

#include <cstring>

#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/ReportedNames.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/video/FileBasedTexture.h"
#include "kavrion/video/PixelFormat.h"
#include "kavrion/video/Video.h"

namespace kavrion::video::texturesmanager {

namespace {

using Map = HashMap<Entry, limits::kTexturesBuckets>;

// The key of each node is its texture's own name text.
Map& textures() {
  static Map map;
  return map;
}

// Objects made again and again (drops, marks) load their atlas each time: a file
// a cut package lacks is one line per name.
ReportedNames& reportedMissing() {
  static ReportedNames names;
  return names;
}

void removeFromDriver(Texture* texture) {
  if (!getDriver()) return;
  // While a restore is pending the texture may be in a restore list instead.
  if (hasTexture(texture) || hasPendingRestore()) removeTexture(texture);
}

FileBasedTexture* openTexture(const String& path) {
  filesystem::File* file = filesystem::open(path);
  if (!file) return nullptr;
  auto* texture = new FileBasedTexture(file);
  filesystem::close(file);
  if (texture->isLoaded()) return texture;
  texture->release();
  return nullptr;
}

Texture* copyOf(Texture* texture) {
  if (auto* target = dynamic_cast<RenderTarget*>(texture)) {
    return new RenderTargetInternal(target->width, target->height, target->format);
  }
  auto* source = dynamic_cast<SoftwareTexture*>(texture);
  if (!source) return nullptr;
  auto* copy = new SoftwareTextureInternal(source->width, source->height, source->format);
  uint8_t* pixels = copy->markAllDirty();
  if (pixels && source->pixels() && copy->storeBytes() == source->storeBytes()) {
    std::memcpy(pixels, source->pixels(), static_cast<size_t>(copy->storeBytes()));
  }
  copy->changed = 0;
  return copy;
}

}  // namespace

Texture* load(const String& path) {
  if (Map::Node* node = textures().find(path.c_str())) {
    ++node->value.useCount;
    return node->value.texture;
  }
  if (!filesystem::exists(path)) {
    if (reportedMissing().firstReport(path.c_str())) {
      log("%s: can't find texture file: '%s'", "kavrion::video::texturesmanager::load",
          path.c_str());
    }
    return nullptr;
  }
  FileBasedTexture* texture = openTexture(path);
  if (!texture) return nullptr;
  if (!textures().add(texture->getName(), Entry{texture, 1})) {
    texture->release();  // its file's name is another map texture's
    return nullptr;
  }
  return texture;
}

Texture* acquire(Texture* texture) {
  if (!texture) return nullptr;
  if (Map::Node* node = textures().find(texture->getName())) {
    ++node->value.useCount;
    return node->value.texture;
  }
  return copyOf(texture);
}

void release(Texture*& slot) {
  Texture* texture = slot;
  if (!texture) return;
  if (Map::Node* node = textures().find(texture->getName())) {
    if (--node->value.useCount > 0) return;
    Texture* held = node->value.texture;
    removeFromDriver(held);
    textures().erase(node);
    held->release();
    return;
  }
  if (dynamic_cast<RenderTarget*>(texture) || dynamic_cast<SoftwareTexture*>(texture)) {
    removeFromDriver(texture);
    texture->release();
    slot = nullptr;
  }
}

void forgetReportedMissing() { reportedMissing().clear(); }

int32_t getUseCount(const Texture* texture) {
  if (!texture) return 0;
  Map::Node* node = textures().find(texture->getName());
  return node && node->value.texture == texture ? node->value.useCount : 0;
}

Census census() {
  Census counted = {0, 0};
  for (Map::Node* node = textures().first(); node; node = textures().next(node)) {
    const Texture* texture = node->value.texture;
    const uint64_t bytes = levelBytes(texture->format, static_cast<uint32_t>(texture->width),
                                      static_cast<uint32_t>(texture->height));
    ++counted.textures;
    if (bytes != UINT64_MAX) counted.bytes += bytes;
  }
  return counted;
}

}  // namespace kavrion::video::texturesmanager
