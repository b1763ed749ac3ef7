#pragma once
// The GL texture object beside a registered engine texture, one kind per rung:
// TextureOpenGL11 swaps the colour bytes into RGBA, TextureOpenGL12 reads the
// engine layout directly through the BGRA formats and packed types, and
// TextureOpenGL13 (also the 1.4 driver's) uploads S3TC levels compressed.
#include <cstdint>

#include "kavrion/video/MipSurfaces.h"
#include "kavrion/video/Texture.h"

namespace kavrion::video {

class TextureOpenGL {
 public:
  explicit TextureOpenGL(Texture* texture);
  // Deletes the GL texture.
  virtual ~TextureOpenGL();
  TextureOpenGL(const TextureOpenGL&) = delete;
  TextureOpenGL& operator=(const TextureOpenGL&) = delete;

  // Sends one prepared level (its pixels filled by the texture) to the bound GL
  // texture.
  virtual void uploadLevel(uint32_t level, LockedLevel& entry) = 0;

  // Binds the GL texture and uploads every level, then unbinds it. False, with a
  // log line, when a level cannot be allocated or the rung does not store the
  // texture's format; the texture then still needs an upload, and uploadRefused
  // is set.
  bool uploadLevels();
  // Level i's width or height: the size halved i times, at least 1.
  static uint32_t levelSize(int32_t size, uint32_t level);

  Texture* texture;
  uint32_t name = 0;
  int32_t wrapS = 0;
  int32_t wrapT = 0;
  int32_t magFilter = 0;
  int32_t minFilter = 0;
  // An upload failed: neither its size nor its format changes while the object
  // lives, so binding does not try (and log) again.
  bool uploadRefused = false;
};

class TextureOpenGL11 : public TextureOpenGL {
 public:
  using TextureOpenGL::TextureOpenGL;
  void uploadLevel(uint32_t level, LockedLevel& entry) override;
};

class TextureOpenGL12 : public TextureOpenGL {
 public:
  using TextureOpenGL::TextureOpenGL;
  void uploadLevel(uint32_t level, LockedLevel& entry) override;
};

class TextureOpenGL13 : public TextureOpenGL12 {
 public:
  using TextureOpenGL12::TextureOpenGL12;
  void uploadLevel(uint32_t level, LockedLevel& entry) override;
};

}  // namespace kavrion::video
