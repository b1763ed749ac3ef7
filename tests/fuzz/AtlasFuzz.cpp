// Fuzz target for ".tai" atlas descriptions: the bytes describe a small texture;
// the atlas is loaded by name with its image-name table, every image and animation
// is read, each animation is found by its name, and the atlas is copied.
#include <cmath>
#include <cstring>

#include "VideoFuzz.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"

namespace kavrion::fuzz {
namespace {

// Takes one input through loading, reading, cloning and destroying an atlas, and aborts through
// check when a result breaks its contract. The entry point walks the original and the copy with
// the same function, which touches each frame and tag so that a sanitizer can see a read out of
// bounds. The file provider outlives an input, so the description is replaced on each run while
// the image is stored once.
void readAnimations(const video::TextureAtlas& atlas) {
  for (uint32_t i = 0; i < atlas.animationCount; ++i) {
    const video::TextureAtlas::Animation* animation = atlas.animations[i];
    check(animation != nullptr, "a missing animation record");
    // Records sharing a name pass, since finding any record under it is enough.
    check(atlas.findAnimation(animation->name.c_str()) != nullptr,
          "an animation not found by name");
    animation->duration();
    int64_t sum = 0;
    for (uint32_t f = 0; f < animation->framesCount; ++f) sum += animation->frames()[f];
    for (uint32_t t = 0; t < animation->tagsCount; ++t) sum += animation->tags()[t];
    (void)sum;
  }
}

}  // namespace
}  // namespace kavrion::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::VideoWorld& world = fuzz::VideoWorld::get();
  static bool image = world.files.put("atlas/fuzz.tga", fuzz::smallImage(64, 32));
  (void)image;
  fuzz::quietLog();
  world.files.replace("atlas/fuzz.tai", fuzz::bytesOf(data, size));
  video::TextureAtlasNames* names = nullptr;
  video::TextureAtlas* atlas = video::TextureAtlas::load("atlas/fuzz", &names);
  // Malformed bytes are no excuse for a null result: with the image present, an atlas must come
  // back whatever the description holds.
  fuzz::check(atlas != nullptr, "no atlas over an image that loads");
  fuzz::check(atlas->imageCount >= 1 && atlas->images, "an atlas without images");
  fuzz::check(std::isfinite(atlas->texelWidth) && std::isfinite(atlas->texelHeight),
              "texel sizes that are not finite");
  if (names) {
    fuzz::check(names->count == atlas->imageCount, "a names table of another length");
    size_t total = 0;
    for (uint32_t i = 0; i < names->count; ++i) {
      fuzz::check(names->names[i] != nullptr, "an image without a name entry");
      total += std::strlen(names->names[i]);
    }
    // strlen leaves out the terminators, so the sum counts only name text, which has to come from
    // the input.
    fuzz::check(total <= size, "the image names hold more text than the file");
  }
  fuzz::readAnimations(*atlas);
  video::TextureAtlas* copy = atlas->clone();
  fuzz::check(
      copy->imageCount == atlas->imageCount && copy->animationCount == atlas->animationCount,
      "a copy of another size");
  // The copy gets the full walk because equal counts alone would not show a bad frame or tag
  // array.
  fuzz::readAnimations(*copy);
  delete copy;
  delete atlas;
  delete names;
  // Comes after the deletes, so a file released only by a destructor counts as closed too.
  world.checkAllClosed();
  return 0;
}
