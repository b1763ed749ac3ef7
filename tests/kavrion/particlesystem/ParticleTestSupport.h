#pragma once
// What the particle tests share: the atlas fixture's files in memory, recording
// driver and log, emitter files written from attribute lists, and an emitter
// that shows its live particles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kavrion/core/Random.h"
#include "kavrion/particlesystem/Emitter.h"
#include "kavrion/particlesystem/ParticleController.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "support/AtlasTestSupport.h"
#include "support/Render2DTestAtlas.h"

namespace kavrion::particlesystem::test {

// Its particles and the set-up without a file, for the tests.
class OpenEmitter : public Emitter {
 public:
  using Emitter::setUp;
  Particle& particle(uint32_t i) { return *live[i]; }
};

// An <emitter> element with the attributes and the child elements given.
inline std::string emitterXml(const std::string& attributes, const std::string& children = "") {
  return "<emitter " + attributes + ">" + children + "</emitter>";
}

// The vertices of the emitter's buffer as the renderer reads them.
struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
inline const Vertex* vertices(const Emitter& emitter) {
  return reinterpret_cast<const Vertex*>(emitter.vertexBuffer->data);
}

// The binary form built field by field, little-endian.
class BinaryEmitter {
 public:
  BinaryEmitter& u8(uint8_t v) { return put(&v, 1); }
  BinaryEmitter& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  BinaryEmitter& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  BinaryEmitter& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  BinaryEmitter& text(const std::string& v, size_t size) {
    std::string field = v.substr(0, size);
    field.resize(size, '\0');
    bytes += field;
    return *this;
  }
  BinaryEmitter& put(const void* data, size_t n) {
    bytes.append(static_cast<const char*>(data), n);
    return *this;
  }
  std::string bytes;
};

// A whole header: magic, count, frame, name, then width .. maxparticles.
inline BinaryEmitter binaryHeader(uint8_t controllers, const std::string& holder = "",
                                  uint8_t frame = 0, uint32_t maxParticles = 8,
                                  uint32_t flags = 0) {
  BinaryEmitter b;
  b.u8(0).u8('e').u8('m').u8('t').u8(controllers).u8(frame).u16(0).text(holder, 64);
  b.f32(0.5f).f32(0.25f).f32(0.0f).u32(flags).f32(2.0f).f32(1.5f).f32(1.0f).f32(1.0f);
  b.f32(0.1f).f32(0.2f).f32(0.05f).f32(0.1f).f32(0.3f).u32(maxParticles);
  return b;
}

class EmitterFixture : public video::test::AtlasFixture {
 protected:
  void SetUp() override {
    AtlasFixture::SetUp();
    random::setSeed(1);
  }
  // Loads the XML text as "particles/test.emt".
  bool loadXml(Emitter& emitter, const std::string& xml) {
    files_.replace("particles/test.emt", xml);
    return emitter.load("particles/test.emt");
  }
  // A "particles/<name>" atlas of n images of 16 x 16, with the animations given.
  void putAtlas(const char* name, int n, const std::string& animations = "") {
    files_.replace((std::string("particles/") + name + ".png").c_str(),
                   video::test::imageFile(16 * n, 16));
    files_.replace((std::string("particles/") + name + ".tai").c_str(),
                   video::test::stripDescription(n, 16, animations));
  }
};

}  // namespace kavrion::particlesystem::test
