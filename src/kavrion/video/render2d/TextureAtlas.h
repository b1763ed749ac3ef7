#pragma once
// Texture atlases: one shared texture cut into numbered images, with named
// animations listing image numbers. An atlas is loaded by a name without
// extension: the image file under the first image-reader extension that loads,
// and an optional ".tai" description beside it; without a description the whole
// texture is image 0. Atlases are plain objects owned by whoever loaded them.
// While an atlas loaded by name lives, further loads of that name over the same
// texture copy its layout instead of reading the description again.
// Main thread only.
#include <cstdint>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/String.h"

namespace kavrion::filesystem {
class File;
}

namespace kavrion::video {

class Texture;
class TextureAtlasNames;
struct SharedAtlasLayout;  // the loader's record of a layout shared by its loads

struct TextureAtlasImage {
  // The stored rectangle in reference pixels: x1, y1 inclusive, x2, y2 exclusive.
  int32_t x1, y1, x2, y2;
  // The same rectangle as texture coordinates (no half-texel adjustment).
  float uLeft, vTop, uRight, vBottom;
  // The full logical size, and where the stored rectangle lies inside it.
  int32_t width, height;
  int32_t offsetX, offsetY;
};

class TextureAtlas {
 public:
  // One allocation per animation: this header, then framesCount image numbers,
  // then tagsCount positions in the frame list. Immutable once loaded.
  struct Animation {
    static constexpr uint32_t kNameSize = 24;

    FixedString<kNameSize> name;
    float fps;
    uint32_t framesCount;
    uint32_t tagsCount;

    int32_t* frames() { return reinterpret_cast<int32_t*>(this + 1); }
    const int32_t* frames() const { return reinterpret_cast<const int32_t*>(this + 1); }
    int32_t* tags() { return frames() + framesCount; }
    const int32_t* tags() const { return frames() + framesCount; }
    // Seconds: framesCount / fps.
    float duration() const;

    // Null when the counts exceed the engine's limits.
    static Animation* create(uint32_t framesCount, uint32_t tagsCount);
    static Animation* copy(const Animation& source);
    static void destroy(Animation* animation);
  };

  // Null when no image file loads under any reader extension (one missing-file
  // message, for the first extension, when none exists). When names is given it receives the image-name
  // table of the description, or null when none was read; the caller owns it.
  static TextureAtlas* load(const char* name, TextureAtlasNames** names = nullptr);

  // Takes over one use of texture. With a description file (not closed here) the
  // layout comes from it; without one, or when it fails, the texture is image 0.
  TextureAtlas(Texture* texture, filesystem::File* description,
               TextureAtlasNames** names = nullptr);
  // The copy holds its own use of the texture and its own animation records.
  TextureAtlas(const TextureAtlas& other);
  TextureAtlas& operator=(const TextureAtlas&) = delete;
  ~TextureAtlas();

  TextureAtlas* clone() const { return new TextureAtlas(*this); }

  // Reads a description from the start of file; false (the atlas unchanged) on a
  // parse error, a missing root, a missing or unsupported version, or no image.
  bool loadXML(filesystem::File* file, TextureAtlasNames** names);

  // The first animation named exactly so; null for a null name or none.
  const Animation* findAnimation(const char* animationName) const;

  Texture* texture = nullptr;
  float texelWidth = 1.0f;  // 1 / reference width
  float texelHeight = 1.0f;
  TextureAtlasImage* images = nullptr;  // image n is entry n
  uint32_t imageCount = 0;
  Animation** animations = nullptr;  // in file order
  uint32_t animationCount = 0;
  // The description's path when one was read, else the texture's name.
  String name;

 private:
  // A copy of other's layout holding the given use of a texture (may be null).
  TextureAtlas(const TextureAtlas& other, Texture* heldTexture);

  void setSingleImage();
  void setReferenceSize(int32_t width, int32_t height);
  void freeLayout();

  void* layoutBlock_ = nullptr;          // a copy's images and animations in one
  SharedAtlasLayout* shared_ = nullptr;  // the layout this load shares, if any
  bool described_ = false;               // the layout came whole from a description
};

}  // namespace kavrion::video
