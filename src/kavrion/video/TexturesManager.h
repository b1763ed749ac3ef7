#pragma once
// The textures manager: one shared FileBasedTexture per image file name with a use
// count. Texture atlases are its holders: they load a texture, acquire another use
// when they are copied, and release it in their destructor. Main thread only.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/video/Texture.h"

namespace kavrion::video::texturesmanager {

// The map's value: the texture and the number of uses handed out.
struct Entry {
  Texture* texture;
  int32_t useCount;
};

// The copies acquire makes of textures the map does not hold.
class SoftwareTextureInternal : public SoftwareTexture {
 public:
  using SoftwareTexture::SoftwareTexture;
};

class RenderTargetInternal : public RenderTarget {
 public:
  using RenderTarget::RenderTarget;
};

// The texture of the image file at path with one more use, or null: a path no file
// provider has logs the missing-file line, once per path until
// forgetReportedMissing; a file that no reader accepts (or that is refused) gives
// null. Hand each use back with release.
Texture* load(const String& path);
// The video shutdown's: the next start reports every missing path again.
void forgetReportedMissing();

// Another use of a texture the caller holds: the map's texture with its count
// raised, or for a software texture or render target the map does not hold a new
// copy of it (not entered in the map); null for null or any other texture.
Texture* acquire(Texture* texture);

// Gives one use back. The last use of a map texture removes it from the driver
// and drops the manager's reference; the slot keeps its value. A copy made by
// acquire is removed from the driver and released, and the slot cleared.
void release(Texture*& slot);

// The uses handed out for the texture, 0 when the map does not hold it.
int32_t getUseCount(const Texture* texture);

// What the map holds now: its textures and their top levels' bytes. A long run
// reads it between levels to see that each gives back what it loaded, also where
// the device's own memory says nothing of it.
struct Census {
  uint32_t textures;
  uint64_t bytes;
};
Census census();

}  // namespace kavrion::video::texturesmanager
