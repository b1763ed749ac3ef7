// The OpenGL drivers' texture registry, creation, upload and binding. Uploads bind
// GL textures behind the facade's back, so the facade's bound textures are
// unbound first: its cache then matches the device again.
#include <algorithm>

#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/opengl/DriverOpenGL11.h"
#include "kavrion/video/opengl/GLTables.h"
#include "kavrion/video/opengl/TextureOpenGL.h"

namespace kavrion::video {

namespace {

// Point sampling stays point sampling: a magnified pixel-art image keeps its
// edges, as on Direct3D.
GLint filterFor(int32_t code) {
  // Codes other than none and point become GL_LINEAR. Neither result makes GL sample between mip
  // levels.
  return code == kFilterNone || code == kFilterPoint ? GL_NEAREST : GL_LINEAR;
}

bool isRenderTarget(Texture* texture) { return dynamic_cast<RenderTarget*>(texture) != nullptr; }

}  // namespace

// Adding a registered texture again succeeds without a second reference. The GL object is made
// before retain, so a failure leaves the texture's count unchanged; after success the registry
// holds one reference until removeTexture.
bool DriverOpenGL11::addTexture(Texture* texture) {
  if (!texture) return false;
  if (hasTexture(texture)) return true;
  if (isRenderTarget(texture) || textures_.isFull()) return false;
  TextureOpenGL* object = createTexture(texture);
  if (!object) return false;
  texture->retain();
  textures_.add({texture, object});
  texture->registryIndex = static_cast<int32_t>(textures_.count() - 1);
  return true;
}

void DriverOpenGL11::removeTexture(Texture* texture) {
  if (!texture || isRenderTarget(texture) || !hasTexture(texture)) return;
  uint32_t index = static_cast<uint32_t>(texture->registryIndex);
  // The entry is copied first because its slot may be overwritten. The last entry then fills the
  // gap: removing index 1 of 4 moves entry 3 to 1 and updates its registryIndex.
  GLTextureEntry removed = textures_[index];
  texture->registryIndex = -1;
  uint32_t last = textures_.count() - 1;
  if (index != last) {
    textures_[index] = textures_[last];
    textures_[index].texture->registryIndex = static_cast<int32_t>(index);
  }
  textures_.removeAt(last);
  delete removed.object;
  // Released last, since this may be the final reference and the texture must not be touched
  // afterwards.
  removed.texture->release();
}

// registryIndex is a hint, with -1 meaning not registered. It counts only if that slot really
// holds this texture; otherwise the registry is searched and the index corrected. removeTexture
// and textureObject rely on that correction when they index directly after this call.
bool DriverOpenGL11::hasTexture(Texture* texture) {
  if (!texture || texture->registryIndex == -1) return false;
  uint32_t index = static_cast<uint32_t>(texture->registryIndex);
  if (texture->registryIndex >= 0 && index < textures_.count() && textures_[index].texture == texture) {
    return true;
  }
  for (uint32_t i = 0; i < textures_.count(); ++i) {
    if (textures_[i].texture != texture) continue;
    texture->registryIndex = static_cast<int32_t>(i);
    return true;
  }
  return false;
}

void DriverOpenGL11::listTextures(std::vector<Texture*>& out) {
  out.reserve(out.size() + textures_.count());
  for (const GLTextureEntry& entry : textures_) {
    // Each listed texture gets a reference, which the caller must release.
    entry.texture->retain();
    out.push_back(entry.texture);
  }
}

TextureOpenGL* DriverOpenGL11::textureObject(Texture* texture) {
  return hasTexture(texture) ? textures_[static_cast<uint32_t>(texture->registryIndex)].object : nullptr;
}

TextureOpenGL* DriverOpenGL11::createTexture(Texture* texture) {
  return prepareTexture(new TextureOpenGL11(texture));
}

// The engine codes recorded on the object must match what is sent to GL here, because
// applyTextureParameters compares against them and sends only differences. GL's initial minifying
// filter expects mip levels, so a texture with a single level would be incomplete without the
// filter set here.
TextureOpenGL* DriverOpenGL11::prepareTexture(TextureOpenGL* object) {
  gl.glGenTextures(1, &object->name);
  unbindFacadeTextures(-1, nullptr);
  gl.glBindTexture(GL_TEXTURE_2D, object->name);
  GLint clamp = glWrapMode(kAddressClamp);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, clamp);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, clamp);
  object->wrapS = object->wrapT = kAddressClamp;
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  object->magFilter = object->minFilter = kFilterLinear;
  // Stage -1 means the upload belongs to no stage: nothing is kept bound in the facade and no unit
  // is selected.
  uploadTexture(*object, -1);
  return object;
}

void DriverOpenGL11::unbindFacadeTextures(int32_t keepStage, Texture* keep) {
  for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
    Texture* bound = getBoundTexture(stage);
    // The facade already lists the texture being bound at its stage; unbinding it there would undo
    // the very bind in progress.
    if (!bound || (static_cast<int32_t>(stage) == keepStage && bound == keep)) continue;
    unbindTexture(stage);
  }
}

void DriverOpenGL11::uploadTexture(TextureOpenGL& object, int32_t stage) {
  unbindFacadeTextures(stage, object.texture);
  if (stage >= 0) selectTextureUnit(static_cast<uint32_t>(stage));
  object.uploadLevels();
}

void DriverOpenGL11::selectTextureUnit(uint32_t) {}

void DriverOpenGL11::setTexture(uint32_t stage, Texture* texture) {
  if (stage == 0) bindTexture(stage, texture);
}

void DriverOpenGL11::bindTexture(uint32_t stage, Texture* texture) {
  if (texture && isRenderTarget(texture)) return;
  // A null or unregistered texture has no object, so name 0 is bound, which is GL's way of
  // unbinding. Past this check the texture is known to be non-null.
  TextureOpenGL* object = textureObject(texture);
  if (!object) {
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // A refused upload stays refused: trying it on every bind would log every frame.
  if (texture->needsUpload && !object->uploadRefused) {
    uploadTexture(*object, static_cast<int32_t>(stage));
    selectTextureUnit(stage);
  }
  gl.glBindTexture(GL_TEXTURE_2D, object->name);
  applyTextureParameters(*object);
}

// The object must be bound already, as glTexParameteri acts on the bound texture. GL keeps these
// parameters with each texture, so the values last sent are remembered per object and survive
// binding others in between.
void DriverOpenGL11::applyTextureParameters(TextureOpenGL& object) {
  const Texture& texture = *object.texture;
  if (texture.addressU != object.wrapS) {
    object.wrapS = texture.addressU;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrapMode(static_cast<uint32_t>(texture.addressU)));
  }
  if (texture.addressV != object.wrapT) {
    object.wrapT = texture.addressV;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrapMode(static_cast<uint32_t>(texture.addressV)));
  }
  if (texture.minFilter != object.minFilter) {
    object.minFilter = texture.minFilter;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filterFor(texture.minFilter));
  }
  if (texture.magFilter != object.magFilter) {
    object.magFilter = texture.magFilter;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterFor(texture.magFilter));
  }
}

}  // namespace kavrion::video
