// The Direct3D registries on the real device: limits, swap-remove, stale
// indices, listing order, uploads on bind, and binds of what has no device object.
#include <d3d9.h>  // reading back what the device has bound

#include <cstring>
#include <memory>

#include "kavrion/core/Limits.h"
#include "kavrion/video/DepthSurface.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/d3d9/DriverD3D9ExWin32.h"
#include "support/D3D9Fixture.h"

namespace kavrion::video::test {
namespace {

// Counts how often the driver asks for pixels, then fills as usual, so the number of uploads can
// be checked.
struct CountingTexture : SoftwareTexture {
  CountingTexture() : SoftwareTexture(4, 4, kFormatA8R8G8B8) {}
  void fill(MipSurfaces& surfaces) override {
    ++fills;
    SoftwareTexture::fill(surfaces);
  }
  int fills = 0;
};

class RegistryTest : public D3D9Test {
 protected:
  void SetUp() override {
    D3D9Test::SetUp();
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on a running driver.
    ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  }
  void TearDown() override {
    for (VertexBuffer* b : buffers_) b->release();  // the driver holds its own references
    buffers_.clear();
    D3D9Test::TearDown();
  }
  // The fixture owns the reference a new buffer starts with and drops it in TearDown, so tests
  // must not release these buffers themselves.
  VertexBuffer* newBuffer() {
    buffers_.push_back(new VertexBuffer(3, false));
    return buffers_.back();
  }
  std::vector<VertexBuffer*> buffers_;
};

// The buffers are added in order, so buffers_[500] sits in slot 500. Removing it moves the last
// entry there, which frees the final slot, and that is where the extra buffer lands.
TEST_F(RegistryTest, FullRegistryRefusesUntilOneIsRemoved) {
  for (uint32_t i = 0; i < limits::kD3D9VertexBuffers; ++i) ASSERT_TRUE(addVertexBuffer(newBuffer()));
  VertexBuffer* extra = newBuffer();
  EXPECT_FALSE(addVertexBuffer(extra));
  EXPECT_EQ(extra->registryIndex, -1);
  removeVertexBuffer(buffers_[500]);
  EXPECT_TRUE(addVertexBuffer(extra));
  EXPECT_EQ(extra->registryIndex, static_cast<int32_t>(limits::kD3D9VertexBuffers) - 1);
  // The registry is full again at this point, so a buffer that is already registered has to be
  // recognised before the limit is applied.
  EXPECT_TRUE(addVertexBuffer(extra));  // already registered
}

// With ten entries, removing number 3 puts number 9 into slot 3 and rewrites its index; the others
// stay where they are.
TEST_F(RegistryTest, RemovingMovesTheLastEntryIntoTheGap) {
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(addVertexBuffer(newBuffer()));
  removeVertexBuffer(buffers_[3]);
  EXPECT_EQ(buffers_[3]->registryIndex, -1);
  // Removal gives back the registry's reference, leaving just the fixture's.
  EXPECT_EQ(buffers_[3]->refCount(), 1);
  EXPECT_EQ(buffers_[9]->registryIndex, 3);
  EXPECT_TRUE(hasVertexBuffer(buffers_[9]));
  EXPECT_TRUE(hasVertexBuffer(buffers_[4]));
  EXPECT_FALSE(hasVertexBuffer(buffers_[3]));
  EXPECT_FALSE(hasVertexBuffer(nullptr));
  removeVertexBuffer(buffers_[3]);  // not registered: nothing
  EXPECT_EQ(buffers_[9]->registryIndex, 3);
}

// registryIndex is a hint that the lookup must verify. Buffer 2 claims slot 0, which holds buffer
// 0; it is still found, and its index is set back to 2.
TEST_F(RegistryTest, StaleIndexIsFoundAndCorrected) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(addVertexBuffer(newBuffer()));
  buffers_[2]->registryIndex = 0;
  EXPECT_TRUE(hasVertexBuffer(buffers_[2]));
  EXPECT_EQ(buffers_[2]->registryIndex, 2);
  VertexBuffer* stranger = newBuffer();
  // Slot 1 is occupied, but by another buffer, so a plausible index alone does not count as
  // registered.
  stranger->registryIndex = 1;
  EXPECT_FALSE(hasVertexBuffer(stranger));
}

// The target is added first yet listed last, so the order depends on the kind of texture before
// the order of registration.
TEST_F(RegistryTest, TexturesAreListedBeforeRenderTargets) {
  auto* target = new RenderTarget(16, 16, kFormatA8R8G8B8);
  auto* a = new SoftwareTexture(2, 2, kFormatA8R8G8B8);
  auto* b = new SoftwareTexture(2, 2, kFormatA8R8G8B8);
  ASSERT_TRUE(addTexture(target));
  ASSERT_TRUE(addTexture(a));
  ASSERT_TRUE(addTexture(b));
  EXPECT_TRUE(hasTexture(target));
  std::vector<Texture*> listed;
  getDriver()->listTextures(listed);
  EXPECT_EQ(listed, (std::vector<Texture*>{a, b, target}));
  // Listing adds a reference to each entry for the caller, who must release it; the references
  // from creation are released separately at the end.
  for (Texture* t : listed) t->release();
  removeTexture(target);
  EXPECT_FALSE(hasTexture(target));
  EXPECT_TRUE(hasTexture(b));
  for (Texture* t : std::vector<Texture*>{target, a, b}) t->release();
}

TEST_F(RegistryTest, BoundTextureIsFilledAgainOnlyAfterItChanged) {
  auto* texture = new CountingTexture();
  ASSERT_TRUE(addTexture(texture));
  // Registering uploads at once, so the binds that follow find nothing to do.
  EXPECT_EQ(texture->fills, 1);
  EXPECT_FALSE(texture->needsUpload);
  setTextures(texture, nullptr);
  setTextures(texture, nullptr);
  getDriver()->setTexture(0, texture);
  EXPECT_EQ(texture->fills, 1);
  texture->markAllDirty();
  setTextures(texture, nullptr);
  EXPECT_EQ(texture->fills, 2);
  EXPECT_FALSE(texture->needsUpload);
  // The flag is global, so it is put back before the checks to keep it from reaching other tests.
  useDynamicTextures = false;  // the system-memory path fills the same way
  texture->markAllDirty();
  setTextures(texture, nullptr);
  useDynamicTextures = true;
  EXPECT_EQ(texture->fills, 3);
  EXPECT_FALSE(texture->needsUpload);
  texture->release();
}

// GetTexture adds a reference, which is dropped at once. The result is meant for comparing, not
// for keeping; null means stage 0 is empty.
IDirect3DBaseTexture9* boundTexture(IDirect3DDevice9* device) {
  IDirect3DBaseTexture9* bound = nullptr;
  device->GetTexture(0, &bound);
  if (bound) bound->Release();
  return bound;
}

// Same borrowing as boundTexture, for stream 0; the offset and stride are asked for only because
// the call takes them.
IDirect3DVertexBuffer9* boundStream(IDirect3DDevice9* device) {
  IDirect3DVertexBuffer9* bound = nullptr;
  UINT offset = 0, stride = 0;
  device->GetStreamSource(0, &bound, &offset, &stride);
  if (bound) bound->Release();
  return bound;
}

// Nothing to bind binds nothing: the draw then shows nothing.
TEST_F(RegistryTest, WhatHasNoDeviceObjectBindsNothing) {
  ReferenceScene scene;
  ASSERT_TRUE(scene.add());
  getDriver()->setTexture(0, scene.texture);
  getDriver()->setVertexBuffer(scene.quad);
  // Shows that something is bound first, so a null further down proves that the later bind cleared
  // it.
  ASSERT_NE(boundTexture(device()), nullptr);
  ASSERT_NE(boundStream(device()), nullptr);

  auto* unregistered = new SoftwareTexture(2, 2, kFormatA8R8G8B8);
  getDriver()->setTexture(0, unregistered);
  EXPECT_EQ(boundTexture(device()), nullptr);
  EXPECT_TRUE(unregistered->needsUpload);

  auto* noFormat = new SoftwareTexture(2, 2, kFormatPVRTC2);  // no device format
  EXPECT_TRUE(addTexture(noFormat));
  EXPECT_TRUE(noFormat->needsUpload);  // never uploaded, so never marked uploaded
  // Binds a working texture again, since the stage is already empty and the next check would
  // otherwise prove nothing.
  getDriver()->setTexture(0, scene.texture);
  getDriver()->setTexture(0, noFormat);
  EXPECT_EQ(boundTexture(device()), nullptr);

  VertexBuffer* stray = newBuffer();
  getDriver()->setVertexBuffer(stray);
  EXPECT_EQ(boundStream(device()), nullptr);
  VertexBuffer* empty = new VertexBuffer(0, false);  // a device buffer of 0 bytes fails
  buffers_.push_back(empty);
  EXPECT_TRUE(addVertexBuffer(empty));
  getDriver()->setVertexBuffer(scene.quad);
  getDriver()->setVertexBuffer(empty);
  EXPECT_EQ(boundStream(device()), nullptr);
  ASSERT_TRUE(beginScene());
  drawTriangles(2);  // no stream: nothing drawn, nothing read
  endScene();
  removeTexture(noFormat);
  noFormat->release();
  unregistered->release();
}

// GetRenderTarget adds a reference with each call, hence the three releases. Holding them until
// after the comparisons also keeps a surface's address from being reused in between.
TEST_F(RegistryTest, DepthSurfacesAndRenderTargetsSwitchAndReturn) {
  auto* target = new RenderTarget(64, 64, kFormatA8R8G8B8);
  auto* depth = new DepthSurface(64, 64, kFormatD16);
  ASSERT_TRUE(addTexture(target));
  ASSERT_TRUE(addDepthSurface(depth));
  EXPECT_TRUE(getDriver()->hasDepthSurface(depth));
  IDirect3DSurface9* before = nullptr;
  device()->GetRenderTarget(0, &before);
  getDriver()->setRenderTarget(target, depth);
  IDirect3DSurface9* during = nullptr;
  device()->GetRenderTarget(0, &during);
  EXPECT_NE(during, before);
  getDriver()->setRenderTarget(nullptr, nullptr);
  IDirect3DSurface9* after = nullptr;
  device()->GetRenderTarget(0, &after);
  EXPECT_EQ(after, before);
  for (IDirect3DSurface9* s : {before, during, after}) s->Release();
  getDriver()->removeDepthSurface(depth);
  EXPECT_FALSE(getDriver()->hasDepthSurface(depth));
  removeTexture(target);
  depth->release();
  target->release();
}

}  // namespace
}  // namespace kavrion::video::test

namespace kavrion::video::test {
namespace {

// The odd start value matches no expected state, so a query that writes nothing shows up as a
// mismatch.
DWORD renderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
  DWORD value = 0xDEADBEEF;
  device->GetRenderState(state, &value);
  return value;
}

// Direct3D passes float states as the bits of a DWORD; copying the bytes recovers the float
// without converting the number.
float asFloat(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Values that Direct3D takes in its own ranges and forms.
TEST_F(D3D9Test, StatesAreMappedClampedAndConverted) {
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  IDriver* d = getDriver();
  float largest = getCaps().maxPointSize;
  // The alpha reference is clamped as a signed value: 300 becomes 255, while -5, a huge number
  // when unsigned, becomes 0 and not 255. A depth test value of 2 gives FALSE, so being nonzero is
  // not enough to enable it.
  struct Case {
    RenderState state;
    uint32_t value;
    D3DRENDERSTATETYPE d3dState;
    DWORD expected;
  } cases[] = {
      {kAlphaReference, 300, D3DRS_ALPHAREF, 255},
      {kAlphaReference, static_cast<uint32_t>(-5), D3DRS_ALPHAREF, 0},
      {kAlphaReference, 77, D3DRS_ALPHAREF, 77},
      {kDepthTest, 2, D3DRS_ZENABLE, FALSE},
      {kDepthTest, 1, D3DRS_ZENABLE, TRUE},
      {kSourceBlend, kBlendSourceAlphaSaturated, D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT},
      {kDestinationBlend, kBlendInverseSourceAlpha, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
      {kCullModeState, kCullNone, D3DRS_CULLMODE, D3DCULL_NONE},
      {kAlphaCompare, kCompareGreater, D3DRS_ALPHAFUNC, D3DCMP_GREATER},
      {kBlendOperationState, kBlendOpReverseSubtract, D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT},
      {kFillModeState, kFillWireframe, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
      {kFogColour, 0x12345678, D3DRS_FOGCOLOR, 0x12345678},
  };
  for (const Case& c : cases) {
    d->setRenderState(c.state, c.value);
    EXPECT_EQ(renderState(device(), c.d3dState), c.expected) << c.state << " " << c.value;
  }
  // Point size arrives as an integer and is stored as a float between 1 and the device's largest:
  // 0 gives 1.0, 100000 gives the maximum, 3 stays 3.0.
  d->setRenderState(kPointSize, 0);
  EXPECT_EQ(asFloat(renderState(device(), D3DRS_POINTSIZE)), 1.0f);
  d->setRenderState(kPointSize, 100000);
  EXPECT_EQ(asFloat(renderState(device(), D3DRS_POINTSIZE)), largest);
  d->setRenderState(kPointSize, 3);
  EXPECT_EQ(asFloat(renderState(device(), D3DRS_POINTSIZE)), 3.0f);
}

TEST_F(D3D9Test, TextureTransformsSwitchTheStageFlags) {
  ASSERT_TRUE(startWith(new DriverD3D9ExWin32()));
  auto flags = [this](DWORD stage) {
    DWORD value = 0xDEADBEEF;
    device()->GetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, &value);
    return value;
  };
  Matrix4 shifted = Matrix4::identity();
  // One element away from identity is enough to switch the stage to two transformed coordinates;
  // setting identity again disables the transform.
  shifted.m[8] = 0.25f;
  getDriver()->setTransform(kTransformTexture1, shifted);
  EXPECT_EQ(flags(1), static_cast<DWORD>(D3DTTFF_COUNT2));
  getDriver()->setTransform(kTransformTexture1, Matrix4::identity());
  EXPECT_EQ(flags(1), static_cast<DWORD>(D3DTTFF_DISABLE));
  // The free functions must have the same effect on stage 0, with resetTransform acting like
  // setting identity.
  setTransform(kTransformTexture0, shifted);
  EXPECT_EQ(flags(0), static_cast<DWORD>(D3DTTFF_COUNT2));
  resetTransform(kTransformTexture0);
  EXPECT_EQ(flags(0), static_cast<DWORD>(D3DTTFF_DISABLE));
}

}  // namespace
}  // namespace kavrion::video::test
