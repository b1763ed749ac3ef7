// GL texture objects: level preparation, the texture's fill and the upload.
#include "kavrion/video/opengl/TextureOpenGL.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "kavrion/core/Log.h"
#include "kavrion/video/opengl/GLTables.h"

namespace kavrion::video {

namespace {

// Every row a level's own size: byte rows of A8 and R5G6B5 are not word-aligned.
constexpr GLint kUnpackAlignment = 1;

// Owns the pixel buffers of one uploadLevels call. The pointers start null and delete[] ignores
// null, so an early return frees just the levels allocated so far.
struct LevelMemory {
  uint8_t* bytes[kMaxMipSurfaces] = {};
  ~LevelMemory() {
    for (uint8_t* level : bytes) delete[] level;
  }
};

// Returns false so that a caller can log, mark the object and leave in one statement. The
// texture's needsUpload is not touched here.
bool uploadFailed(TextureOpenGL& object, const char* why) {
  kavrion::log("%s: texture '%s' is not uploaded: %s",
               "kavrion::video::TextureOpenGL::uploadLevels", object.texture->getName(), why);
  object.uploadRefused = true;
  return false;
}

void texImage(uint32_t level, const LockedLevel& entry, const GLFormat& row, uint32_t width,
              uint32_t height) {
  gl.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), row.internal,
                  static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, row.format, row.type,
                  entry.bits);
}

}  // namespace

TextureOpenGL::TextureOpenGL(Texture* texture) : texture(texture) {}

TextureOpenGL::~TextureOpenGL() {
  if (name != 0) gl.glDeleteTextures(1, &name);
}

// A size of zero or less counts as 1, and a shift by 32 or more is undefined for a 32-bit value,
// hence the test on level. Size 20 gives 2 at level 3 (20 >> 3) and 1 at level 5, where the shift
// yields 0.
uint32_t TextureOpenGL::levelSize(int32_t size, uint32_t level) {
  uint32_t full = size > 0 ? static_cast<uint32_t>(size) : 1u;
  uint32_t halved = level < 32 ? full >> level : 0;
  return halved > 0 ? halved : 1;
}

bool TextureOpenGL::uploadLevels() {
  PixelFormat format = texture->format;
  // isKnownFormat has to come first, because the format then indexes the table. A row that stores
  // another format is refused, as the levels are sized and filled in the texture's own format.
  if (!isKnownFormat(format) || substituteOf(glTables.formats[format]) != static_cast<uint32_t>(format)) {
    return uploadFailed(*this, "the driver does not store its format");
  }
  uint32_t levels = texture->mipLevels < 1 ? 1u : static_cast<uint32_t>(texture->mipLevels);
  if (levels > kMaxMipSurfaces) levels = kMaxMipSurfaces;
  LevelMemory memory;
  MipSurfaces surfaces;
  for (uint32_t i = 0; i < levels; ++i) {
    uint32_t width = levelSize(texture->width, i);
    uint32_t height = levelSize(texture->height, i);
    uint64_t rowBytes = levelRowBytes(format, width);
    uint64_t bytes = levelBytes(format, width, height);
    // The row size is handed on as an int32_t and the byte count becomes a size_t, so both are
    // checked before the casts below.
    if (rowBytes == 0 || rowBytes > INT32_MAX || bytes > SIZE_MAX / 2) {
      return uploadFailed(*this, "a level is too large");
    }
    memory.bytes[i] = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    if (!memory.bytes[i]) return uploadFailed(*this, "a level cannot be allocated");
    surfaces.add({memory.bytes[i], static_cast<int32_t>(rowBytes), i});
  }
  // The fill runs once, after every level has its memory, so a failed allocation leaves both the
  // texture's fill and the GL state untouched.
  texture->fill(surfaces);
  gl.glBindTexture(GL_TEXTURE_2D, name);
  // The alignment is state of the context, not of the texture, so it is set before each upload.
  // With GL's default of 4, an A8 level 3 pixels wide would be read as 4-byte rows instead of 3.
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, kUnpackAlignment);
  for (uint32_t i = 0; i < surfaces.count; ++i) uploadLevel(surfaces.entries[i].level, surfaces.entries[i]);
  texture->needsUpload = false;
  gl.glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void TextureOpenGL11::uploadLevel(uint32_t level, LockedLevel& entry) {
  uint32_t width = levelSize(texture->width, level);
  uint32_t height = levelSize(texture->height, level);
  // The swap works in place, turning bytes B, G, R, A into R, G, B, A. Sending the same entry
  // twice without a new fill would swap the colours back.
  if (texture->format == kFormatA8R8G8B8 || texture->format == kFormatX8R8G8B8) {
    auto* bytes = static_cast<uint8_t*>(entry.bits);
    uint64_t count = static_cast<uint64_t>(width) * height;
    for (uint64_t i = 0; i < count; ++i, bytes += 4) {
      uint8_t blue = bytes[0];
      bytes[0] = bytes[2];
      bytes[2] = blue;
    }
  }
  texImage(level, entry, glTables.formats[texture->format], width, height);
}

void TextureOpenGL12::uploadLevel(uint32_t level, LockedLevel& entry) {
  texImage(level, entry, glTables.formats[texture->format], levelSize(texture->width, level),
           levelSize(texture->height, level));
}

void TextureOpenGL13::uploadLevel(uint32_t level, LockedLevel& entry) {
  PixelFormat format = texture->format;
  if (format != kFormatS3TC1 && format != kFormatS3TC5) {
    TextureOpenGL12::uploadLevel(level, entry);
    return;
  }
  uint32_t width = levelSize(texture->width, level);
  uint32_t height = levelSize(texture->height, level);
  uint64_t size = levelBytes(format, width, height);
  // The entry point is an extension pointer that can be null, and the size parameter is a signed
  // 32-bit GLsizei.
  if (!gl.glCompressedTexImage2DARB || size > INT32_MAX) return;
  gl.glCompressedTexImage2DARB(GL_TEXTURE_2D, static_cast<GLint>(level),
                               static_cast<GLenum>(glTables.formats[format].internal),
                               static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                               static_cast<GLsizei>(size), entry.bits);
}

}  // namespace kavrion::video
