// The video facade: driver choice, renderer choice, state caches and restore lists.
#include "kavrion/video/Video.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "kavrion/core/CandidateWalk.h"
#include "kavrion/core/Log.h"
#include "kavrion/video/DepthSurface.h"
#include "kavrion/video/FileBasedTexture.h"
#include "kavrion/video/IDriver.h"
#include "kavrion/video/IndexBuffer.h"
#include "kavrion/video/Matrix4.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/TexturesManager.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/WindowAccess.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

// Keeps one driver, one renderer and a cache of the device state behind free functions, so that a
// state already set need not be sent again. A start clears the caches, creates the driver and
// adopts it, which sends the viewport and default states to a ready driver; init then picks a
// renderer. For a restore, collectResources gathers the driver's resources with a reference to
// each, restoreResources registers them again and reapplyStates resends the cached state. Drawing
// and state calls use the driver without a check, so a start must have succeeded first.
IRender2D* makeRender2D();
IRender2D* makeRender2DFFP();
void showErrorBox(const char* text, const char* title);

namespace {

constexpr uint32_t kOff = 0;
constexpr uint32_t kOn = 1;
constexpr uint32_t kWriteEveryColourChannel = 0xF;  // red, green, blue and alpha

struct StateValue {
  RenderState state;
  uint32_t value;
};
// What a driver start sets, in the order of RenderState (the depth test then
// follows the settings' colour bits).
constexpr StateValue kDefaultStates[] = {
    {kDepthTest, kOn},
    {kFillModeState, kFillSolid},
    {kDepthWrite, kOn},
    {kAlphaTest, kOff},
    {kSourceBlend, kBlendOne},
    {kDestinationBlend, kBlendZero},
    {kCullModeState, kCullCounterClockwise},
    {kDepthCompare, kCompareLessEqual},
    {kAlphaReference, 1},
    {kAlphaCompare, kCompareGreaterEqual},
    {kAlphaBlending, kOn},
    {kFog, kOff},
    {kFogColour, 0},
    {kRangeFog, kOff},
    {kStencilTest, kOff},
    {kClipping, kOn},
    {kLighting, kOn},
    {kAmbientColour, 0},
    {kClipPlanes, 0},
    {kPointSize, 1},
    {kColourWriteMask, kWriteEveryColourChannel},
    {kBlendOperationState, kBlendOpAdd},
    {kScissorTest, kOff},
    {kAntialiasedLines, kOff},
};
// applyDefaultStates reads the table by state number, so a row out of place would give one state
// the value of another. The size check also catches a table with too many rows.
constexpr bool inStateOrder() {
  for (uint32_t i = 0; i < kRenderStateCount; ++i) {
    if (kDefaultStates[i].state != i) return false;
  }
  return sizeof kDefaultStates / sizeof kDefaultStates[0] == kRenderStateCount;
}
static_assert(inStateOrder(), "one default for each render state, in RenderState order");

// A stage that passes the previous stage's result on, texture first in each argument pair.
constexpr TextureStageState kResetStage = {kStageDisable,    kArgumentTexture, kArgumentCurrent,
                                           kStageDisable,    kArgumentTexture, kArgumentCurrent,
                                           kArgumentCurrent, kArgumentCurrent, 0};

// The arrays for states, stages, textures and transforms mirror what the driver was last told; a
// call that goes to the driver directly would leave them stale. Each entry of the four restore
// lists owns a reference, while textures and usedSinceMark hold plain pointers.
struct Facade {
  IDriver* driver = nullptr;
  IRender2D* renderer = nullptr;
  Settings settings;
  int32_t screenWidth = 1;
  int32_t screenHeight = 1;
  Rectangle viewport = kEmptyRectangle;
  uint32_t states[kRenderStateCount] = {};
  TextureStageState stages[kMaxTextureStages] = {};
  Texture* textures[kMaxTextureStages] = {};
  Matrix4 transforms[kTransformCount] = {};
  // Set only while the device has been told to use the identity. setTransform clears it even for
  // an identity matrix, so the next resetTransform is sent.
  bool identity[kTransformCount] = {};
  Caps caps = {};
  std::vector<VertexBuffer*> restoreVertexBuffers;
  std::vector<IndexBuffer*> restoreIndexBuffers;
  std::vector<Texture*> restoreTextures;
  std::vector<DepthSurface*> restoreDepthSurfaces;
  // The textures sent to a stage since markTextureUse, while a mark is open.
  std::unordered_set<const Texture*> usedSinceMark;
  bool markOpen = false;
  RendererMaker makeWithShaders = makeRender2D;
  RendererMaker makeFixedFunction = makeRender2DFFP;
  ErrorReporter reportError = showErrorBox;
};

Facade g;

DriverFactory<IDriver, DriverCandidate, Settings> g_factory = {
    {"kavrion::video::createDriver", "video", nullptr, [](IDriver* d) { delete d; }},
    driverCandidates,
    [](const DriverCandidate& c, const Settings& settings) { return c.make(settings); }};

// The smaller of the device's stage count and the cache's size, so loops over stages neither index
// past the arrays nor address a stage the device lacks.
uint32_t stageCount() {
  return g.caps.textureStages < kMaxTextureStages ? g.caps.textureStages : kMaxTextureStages;
}

template <typename T>
void releaseAll(std::vector<T*>& list) {
  // Gives back the reference each entry took when it was collected. Clearing the list afterwards
  // makes a second call do nothing.
  for (T* item : list) item->release();
  list.clear();
}

// A resource whose owner removes it while a restore is pending leaves the list
// too: it would otherwise be registered again with no one to remove it.
template <typename T>
void dropPending(std::vector<T*>& list, T* item) {
  // One search is enough, because collectInto keeps duplicates out. The pointer is only compared
  // until it is found; from then on the list's own reference keeps the object alive up to the
  // release.
  auto found = std::find(list.begin(), list.end(), item);
  if (found == list.end()) return;
  list.erase(found);
  item->release();
}

// Each try at a restore collects; what a failed try already holds is not listed twice.
template <typename T>
void collectInto(std::vector<T*>& list, void (IDriver::*lister)(std::vector<T*>&)) {
  // The lister hands over a reference with each item. A new item passes it on to the list, a known
  // one gives it back: with A held and A and B listed, A is released once and the list becomes A,
  // B.
  std::vector<T*> listed;
  (g.driver->*lister)(listed);
  for (T* item : listed) {
    if (std::find(list.begin(), list.end(), item) != list.end()) {
      item->release();
    } else {
      list.push_back(item);
    }
  }
}

// The defaults made every transform the identity, and the renderer sends its view
// again only when a size changes: the ones set before go back to the device.
void reapplyTransforms(const Matrix4* saved, const bool* identity) {
  for (uint32_t kind = 0; kind < kTransformCount; ++kind) {
    // A kind flagged as identity needs nothing, because the defaults have just sent it.
    if (identity[kind]) continue;
    g.transforms[kind] = saved[kind];
    g.identity[kind] = false;
    g.driver->setTransform(static_cast<TransformKind>(kind), g.transforms[kind]);
  }
}

void freeRestoreLists() {
  releaseAll(g.restoreVertexBuffers);
  releaseAll(g.restoreIndexBuffers);
  releaseAll(g.restoreTextures);
  releaseAll(g.restoreDepthSurfaces);
}

// Leaves caches that say nothing reliable about the device, so applyDefaultStates has to send its
// values without comparing. The caps are zeroed too, so whoever has a driver already constructed
// must save them around this call.
void resetCaches() {
  g.viewport = Rectangle{0, 0, 0, 0};
  std::memset(g.textures, 0, sizeof g.textures);
  std::memset(g.transforms, 0, sizeof g.transforms);
  std::memset(g.identity, 0, sizeof g.identity);
  std::memset(g.states, 0, sizeof g.states);
  for (TextureStageState& stage : g.stages) stage = kResetStage;
  freeRestoreLists();
  g.usedSinceMark.clear();
  g.markOpen = false;
  std::memset(&g.caps, 0, sizeof g.caps);
}

// The request is already in the cache when every requested field is known and equal.
void sendStage(uint32_t stage, const TextureStageState& request) {
  if (stage >= kMaxTextureStages) return;
  TextureStageState& cached = g.stages[stage];
  // Equal values count only for fields known to the cache. With a cached mask of 0x3F, a request
  // of 0x09 gives 0x09 and goes on to the comparison; a request of 0xFF gives 0x3F and is sent
  // whatever its values.
  bool same = (request.mask & cached.mask) == request.mask;
  for (uint32_t n = 0; same && n < kStageFieldCount; ++n) {
    if ((request.mask & (1u << n)) && request.field(n) != cached.field(n)) same = false;
  }
  if (same) return;
  cached.mask |= request.mask;
  for (uint32_t n = 0; n < kStageFieldCount; ++n) {
    if (request.mask & (1u << n)) cached.field(n) = request.field(n);
  }
  // The driver gets the merged stage, not the bare request: after disableStage it still carries
  // the arguments set earlier.
  g.driver->setTextureStage(stage, cached);
}

// Adopts a created driver: settings, screen size, first viewport and default states.
bool adoptDriver(IDriver* driver, const Settings& settings) {
  g.driver = driver;
  g.settings = settings;
  // Without a window the screen stays 1 x 1.
  g.screenWidth = g.screenHeight = 1;
  if (settings.window) windowClientSize(settings.window, g.screenWidth, g.screenHeight);
  // A driver that is not ready is still adopted and the start succeeds, but no viewport or state
  // is sent to it here.
  if (!driver->isReady()) return true;
  Rectangle full = {0, 0, g.screenWidth, g.screenHeight};
  if (g.viewport != full) {
    g.viewport = full;
    driver->setViewport(full);
  }
  applyDefaultStates();
  return true;
}

// The global renderer is set only after its init succeeds; a failed one is released and the global
// stays null, which is how init knows to try the other maker. A null maker counts as a failure.
bool makeRenderer(RendererMaker maker) {
  IRender2D* renderer = maker ? maker() : nullptr;
  if (!renderer) return false;
  if (!renderer->init()) {
    renderer->release();
    return false;
  }
  g.renderer = renderer;
  return true;
}

}  // namespace

IDriver* createDriverFrom(const DriverCandidate* candidates, size_t count,
                          const Settings& settings) {
  return g_factory.createFrom(candidates, count, settings);
}

IDriver* createDriver(const Settings& settings) { return g_factory.create(settings); }

void setDriverCandidates(const DriverCandidate* candidates, size_t count) {
  g_factory.setTestRows(candidates, count);
}

bool startDriver(const Settings& settings) {
  // Must come before the driver is created: a driver fills the caps while it is constructed, and
  // clearing later would wipe them.
  resetCaches();
  IDriver* driver = createDriver(settings);
  if (!driver) return false;
  return adoptDriver(driver, settings);
}

bool startDriverWith(IDriver* driver, const Settings& settings) {
  // The driver filled the caps when it was constructed, before this call.
  Caps caps = g.caps;
  resetCaches();
  g.caps = caps;
  if (!driver) return false;
  // This call owns the driver from here on: one that already carries an error, or whose init
  // fails, is deleted and never becomes the current driver.
  if (driver->getLastError() || !driver->init(settings)) {
    delete driver;
    return false;
  }
  return adoptDriver(driver, settings);
}

bool initDriver(const Settings& settings) {
  if (startDriver(settings)) return true;
  // The text may come from the driver, so it is logged and shown before releaseDriver deletes its
  // source.
  const char* error = g.driver ? g.driver->getLastError() : nullptr;
  const char* text = error ? error : "Can't create video driver.";
  kavrion::log("%s: %s", "kavrion::video::initDriver", text);
  if (g.reportError) g.reportError(text, "Crash!");
  releaseDriver();
  return false;
}

// Tries the shader renderer only when both shader versions reach model 2, and falls back to the
// fixed-function one when that was not tried or failed. An existing renderer is kept. When neither
// can be made the driver stays started, and shutdown releases it.
bool init(const Settings& settings) {
  if (!initDriver(settings)) return false;
  if (g.renderer) return true;
  if (g.caps.vertexShaderVersion >= kShaderModel2 && g.caps.pixelShaderVersion >= kShaderModel2) {
    makeRenderer(g.makeWithShaders);
  }
  if (!g.renderer && !makeRenderer(g.makeFixedFunction)) return false;
  return true;
}

// The renderer goes first, so that its release still finds the driver in place.
void shutdown() {
  if (g.renderer) {
    g.renderer->release();
    g.renderer = nullptr;
  }
  releaseDriver();
  texturesmanager::forgetReportedMissing();
}

// Pending resources are released while the driver still exists. Without a driver this only empties
// the lists, since deleting null does nothing.
void releaseDriver() {
  freeRestoreLists();
  delete g.driver;
  g.driver = nullptr;
}

const char* getLastError() { return g.driver ? g.driver->getLastError() : nullptr; }
bool isReady() { return g.driver && g.driver->isReady(); }
IDriver* getDriver() { return g.driver; }
IRender2D* getRenderer() { return g.renderer; }
TextureAtlas* loadTextureAtlas(const char* name) { return TextureAtlas::load(name); }
void deleteTextureAtlas(TextureAtlas* atlas) { delete atlas; }

// Follows the window's size before each scene. A client area below 2 pixels in either direction,
// such as the 0 x 0 of a minimised window, is ignored and the last size stays in use.
bool beginScene() {
  int32_t width = 0, height = 0;
  if (g.settings.window && windowClientSize(g.settings.window, width, height) &&
      (width != g.screenWidth || height != g.screenHeight) && width >= 2 && height >= 2) {
    setScreenSize(width, height);
  }
  return g.driver->beginScene();
}

bool endScene() { return g.driver->endScene(); }

// The viewport is reset to the full screen after the driver has resized: going from 800 x 600 to
// 1024 x 768 gives 0, 0, 1024, 768, and a smaller viewport set before is lost.
void setScreenSize(int32_t width, int32_t height) {
  if (width == g.screenWidth && height == g.screenHeight) return;
  g.screenWidth = width;
  g.screenHeight = height;
  g.driver->resize(width, height);
  setViewport(Rectangle{0, 0, width, height});
}

void getScreenSize(int32_t& width, int32_t& height) {
  width = g.screenWidth;
  height = g.screenHeight;
}

void setViewport(const Rectangle& rectangle) {
  if (rectangle == g.viewport) return;
  g.viewport = rectangle;
  g.driver->setViewport(rectangle);
}

const Rectangle& getViewport() { return g.viewport; }

// A state out of range is dropped here and reads as 0 from getRenderState.
void setRenderState(RenderState state, uint32_t value) {
  if (state >= kRenderStateCount || g.states[state] == value) return;
  g.states[state] = value;
  g.driver->setRenderState(state, value);
}

uint32_t getRenderState(RenderState state) {
  return state < kRenderStateCount ? g.states[state] : 0;
}

void setStageStates(uint32_t stage, uint32_t colourOperation, uint32_t colourArgument1,
                    uint32_t colourArgument2, uint32_t alphaOperation, uint32_t alphaArgument1,
                    uint32_t alphaArgument2, uint32_t colourArgument0, uint32_t alphaArgument0) {
  sendStage(stage, {colourOperation, colourArgument1, colourArgument2, alphaOperation,
                    alphaArgument1, alphaArgument2, colourArgument0, alphaArgument0, 0xFF});
}

// Mask 0x3F requests the first six fields, so the two zeros after them are placeholders and the
// cached third arguments stay as they are. setStageStates uses 0xFF to request all eight.
void setStageOperation(uint32_t stage, uint32_t colourOperation, uint32_t colourArgument1,
                       uint32_t alphaOperation, uint32_t alphaArgument1) {
  sendStage(stage, {colourOperation, colourArgument1, kArgumentTexture, alphaOperation,
                    alphaArgument1, kArgumentTexture, 0, 0, 0x3F});
}

void setBaseStageOperation(uint32_t operation) {
  sendStage(0, {operation, kArgumentDiffuse, kArgumentTexture, operation, kArgumentDiffuse,
                kArgumentTexture, 0, 0, 0x3F});
}

// Mask 0x09 is bits 0 and 3, the colour and alpha operations; the zeros in the argument fields are
// never read.
void disableStage(uint32_t stage) {
  sendStage(stage, {kStageDisable, 0, 0, kStageDisable, 0, 0, 0, 0, 0x09});
}

// A stage out of range answers stage 0.
const TextureStageState& getStageState(uint32_t stage) {
  return g.stages[stage < kMaxTextureStages ? stage : 0];
}

// A texture already bound is sent again when its needsUpload flag is set, which is how changed
// pixels reach the device. Stages from 2 up are cleared, so a texture left there by other code
// does not take part in the next draw.
void setTextures(Texture* texture0, Texture* texture1) {
  Texture* wanted[2] = {texture0, texture1};
  for (uint32_t stage = 0; stage < 2; ++stage) {
    Texture* texture = wanted[stage];
    if (texture != g.textures[stage] || (texture && texture->needsUpload)) {
      g.textures[stage] = texture;
      g.driver->setTexture(stage, texture);
      if (g.markOpen && texture) g.usedSinceMark.insert(texture);
    }
  }
  for (uint32_t stage = 2; stage < kMaxTextureStages; ++stage) {
    if (g.textures[stage]) unbindTexture(stage);
  }
}

Texture* getBoundTexture(uint32_t stage) {
  return stage < kMaxTextureStages ? g.textures[stage] : nullptr;
}

// Sends the null even when the cache already holds it; callers that want to avoid that check
// first, as setTextures does.
void unbindTexture(uint32_t stage) {
  if (stage >= kMaxTextureStages) return;
  g.textures[stage] = nullptr;
  g.driver->setTexture(stage, nullptr);
}

void setTransform(TransformKind kind, const Matrix4& matrix) {
  if (kind >= kTransformCount) return;
  g.transforms[kind] = matrix;
  g.identity[kind] = false;
  g.driver->setTransform(kind, matrix);
}

void resetTransform(TransformKind kind) {
  if (kind >= kTransformCount || g.identity[kind]) return;
  g.transforms[kind] = Matrix4::identity();
  g.identity[kind] = true;
  g.driver->resetTransform(kind);
}

// A kind out of range answers the first transform instead of reading past the array.
const Matrix4& getTransform(TransformKind kind) {
  return g.transforms[kind < kTransformCount ? static_cast<uint32_t>(kind) : 0u];
}

void setVertexBuffer(VertexBuffer* buffer) { g.driver->setVertexBuffer(buffer); }
void setIndexBuffer(IndexBuffer* buffer) { g.driver->setIndexBuffer(buffer); }

// A count of 0 never reaches the driver, so callers may pass an empty batch.
void drawTriangles(uint32_t triangleCount) {
  if (triangleCount) g.driver->drawPrimitives(kTriangleList, 0, triangleCount);
}

void drawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount) {
  if (triangleCount) g.driver->drawIndexedPrimitives(kTriangleList, 0, vertexCount, 0, triangleCount);
}

void drawUserPrimitives(uint32_t vertexFlags, PrimitiveType type, uint32_t count,
                        const void* vertices, uint32_t stride) {
  g.driver->drawUserPrimitives(vertexFlags, type, count, vertices, stride);
}

bool addVertexBuffer(VertexBuffer* buffer) { return g.driver->addVertexBuffer(buffer); }
bool addIndexBuffer(IndexBuffer* buffer) { return g.driver->addIndexBuffer(buffer); }
bool addTexture(Texture* texture) { return g.driver->addTexture(texture); }
bool addDepthSurface(DepthSurface* surface) { return g.driver->addDepthSurface(surface); }
bool hasVertexBuffer(VertexBuffer* buffer) { return g.driver->hasVertexBuffer(buffer); }
bool hasIndexBuffer(IndexBuffer* buffer) { return g.driver->hasIndexBuffer(buffer); }
bool hasTexture(Texture* texture) { return g.driver->hasTexture(texture); }
void removeVertexBuffer(VertexBuffer* buffer) {
  g.driver->removeVertexBuffer(buffer);
  dropPending(g.restoreVertexBuffers, buffer);
}
void removeIndexBuffer(IndexBuffer* buffer) {
  g.driver->removeIndexBuffer(buffer);
  dropPending(g.restoreIndexBuffers, buffer);
}
// A stage still bound to the texture is cleared first: a texture made later at the
// same address would otherwise pass for the bound one and never be sent.
void removeTexture(Texture* texture) {
  for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
    if (texture && g.textures[stage] == texture) unbindTexture(stage);
  }
  // The driver lets go first, then the restore list, so a texture waiting in either place is
  // dropped by one call.
  g.driver->removeTexture(texture);
  dropPending(g.restoreTextures, texture);
}
void disableLight(uint32_t index) { g.driver->setLight(index, nullptr); }

// Textures bound now count as used from the start: setTextures skips an unchanged binding and
// would never record them.
void markTextureUse() {
  g.usedSinceMark.clear();
  g.markOpen = true;
  for (const Texture* bound : g.textures) {
    if (bound) g.usedSinceMark.insert(bound);
  }
}

uint32_t releaseTexturesUnusedSinceMark() {
  if (!g.markOpen) return 0;
  // The mark is closed before the checks below, so a call that releases nothing still ends it and
  // a new markTextureUse is needed.
  g.markOpen = false;
  std::unordered_set<const Texture*> used;
  used.swap(g.usedSinceMark);
  // While a restore is pending, textures may sit in the restore list instead of the driver, so its
  // listing could not be relied on.
  if (!g.driver || hasPendingRestore()) return 0;
  for (const Texture* bound : g.textures) {
    if (bound) used.insert(bound);
  }
  std::vector<Texture*> listed;
  g.driver->listTextures(listed);
  uint32_t released = 0;
  // The loop walks a separate list with its own references, so removing from the driver does not
  // disturb it and each texture lives until releaseAll below. If A and B are listed and only A was
  // used, B is removed when it is a file texture, and the result is 1.
  for (Texture* texture : listed) {
    // Only a file texture can make its pixels again; a render target keeps its
    // contents on the device alone.
    if (used.count(texture) || !dynamic_cast<FileBasedTexture*>(texture)) continue;
    removeTexture(texture);
    // Makes the next upload decode the file again.
    texture->needsUpload = true;
    ++released;
  }
  releaseAll(listed);
  return released;
}

const Caps& getCaps() { return g.caps; }
// Writable access for a driver that fills the caps; startDriver and startDriverWith each take care
// that resetCaches does not wipe them.
Caps& capsRecord() { return g.caps; }

// A value outside the table answers itself, so isFormatSupported is true for it.
uint32_t getFormatSubstitute(PixelFormat format) {
  return (format >= 0 && format < kPixelFormatCount) ? g.caps.formatSubstitute[format]
                                                     : static_cast<uint32_t>(format);
}

bool isFormatSupported(PixelFormat format) {
  return getFormatSubstitute(format) == static_cast<uint32_t>(format);
}

void collectResources() {
  collectInto(g.restoreVertexBuffers, &IDriver::listVertexBuffers);
  collectInto(g.restoreIndexBuffers, &IDriver::listIndexBuffers);
  collectInto(g.restoreTextures, &IDriver::listTextures);
  collectInto(g.restoreDepthSurfaces, &IDriver::listDepthSurfaces);
}

bool hasPendingRestore() {
  return !g.restoreVertexBuffers.empty() || !g.restoreIndexBuffers.empty() ||
         !g.restoreTextures.empty() || !g.restoreDepthSurfaces.empty();
}

// Each list is registered before it is released, so a resource whose last reference is the list's
// is still alive when the driver receives it. Emptying all four also ends the pending state that
// hasPendingRestore reports.
void restoreResources() {
  for (VertexBuffer* item : g.restoreVertexBuffers) g.driver->addVertexBuffer(item);
  releaseAll(g.restoreVertexBuffers);
  for (IndexBuffer* item : g.restoreIndexBuffers) g.driver->addIndexBuffer(item);
  releaseAll(g.restoreIndexBuffers);
  for (Texture* item : g.restoreTextures) g.driver->addTexture(item);
  releaseAll(g.restoreTextures);
  for (DepthSurface* item : g.restoreDepthSurfaces) g.driver->addDepthSurface(item);
  releaseAll(g.restoreDepthSurfaces);
}

// Sends everything without comparing, as the device's state is unknown at this point, and writes
// the same values into the caches so that later setters can compare against them.
void applyDefaultStates() {
  g.driver->applyDefaultStates();
  for (uint32_t stage = 0; stage < stageCount(); ++stage) {
    g.stages[stage] = kResetStage;
    g.driver->setTextureStage(stage, g.stages[stage]);
  }
  // Stage 0 differs from the others: it multiplies the diffuse colour by the texture, for colour
  // and alpha alike. The mask marks just these six fields as known.
  TextureStageState& base = g.stages[0];
  base.colourOperation = base.alphaOperation = kStageModulate;
  base.colourArgument1 = base.alphaArgument1 = kArgumentDiffuse;
  base.colourArgument2 = base.alphaArgument2 = kArgumentTexture;
  base.mask |= 0x3F;
  g.driver->setTextureStage(0, base);
  for (uint32_t state = 0; state < kRenderStateCount; ++state) {
    g.states[state] = kDefaultStates[state].value;
    // The table's value for the depth test is overridden: on when the settings have colour bits,
    // off when they are 0.
    if (state == kDepthTest) g.states[state] = g.settings.colourBits != 0 ? 1 : 0;
    g.driver->setRenderState(static_cast<RenderState>(state), g.states[state]);
  }
  for (uint32_t kind = 0; kind < kTransformCount; ++kind) {
    g.transforms[kind] = Matrix4::identity();
    g.driver->setTransform(static_cast<TransformKind>(kind), g.transforms[kind]);
    g.identity[kind] = true;
    g.driver->resetTransform(static_cast<TransformKind>(kind));
  }
  for (uint32_t stage = 0; stage < stageCount(); ++stage) {
    // With the cache cleared as well, the next setTextures sees a difference and sends a texture
    // even if it was bound before.
    g.textures[stage] = nullptr;
    g.driver->setTexture(stage, nullptr);
  }
  for (uint32_t light = 0; light < g.caps.maxLights; ++light) g.driver->setLight(light, nullptr);
}

// Brings the device back to the cached state by way of the defaults. The copies are taken first
// because applyDefaultStates overwrites the caches. Bound textures are not saved and stay unbound
// until the next setTextures.
void reapplyStates() {
  uint32_t savedStates[kRenderStateCount];
  TextureStageState savedStages[kMaxTextureStages];
  std::memcpy(savedStates, g.states, sizeof savedStates);
  std::memcpy(savedStages, g.stages, sizeof savedStages);
  Matrix4 savedTransforms[kTransformCount];
  bool savedIdentity[kTransformCount];
  std::copy(g.transforms, g.transforms + kTransformCount, savedTransforms);
  std::copy(g.identity, g.identity + kTransformCount, savedIdentity);
  applyDefaultStates();
  for (uint32_t state = 0; state < kRenderStateCount; ++state) {
    // The defaults are on the device by now, so only differences are sent: fog saved as 1 against
    // a default of 0 goes out, fog saved as 0 does not.
    if (savedStates[state] == g.states[state]) continue;
    g.states[state] = savedStates[state];
    g.driver->setRenderState(static_cast<RenderState>(state), g.states[state]);
  }
  for (uint32_t stage = 0; stage < stageCount(); ++stage) {
    TextureStageState& cached = g.stages[stage];
    bool differs = cached.mask != 0xFF;
    for (uint32_t n = 0; !differs && n < kStageFieldCount; ++n) {
      differs = cached.field(n) != savedStages[stage].field(n);
    }
    if (!differs) continue;
    cached = savedStages[stage];
    // The copy filled every field, so all eight are marked as known.
    cached.mask = 0xFF;
    g.driver->setTextureStage(stage, cached);
  }
  reapplyTransforms(savedTransforms, savedIdentity);
}

// Takes effect at the next init that finds no renderer; one already made is kept.
void setRendererMakers(RendererMaker withShaders, RendererMaker fixedFunction) {
  g.makeWithShaders = withShaders;
  g.makeFixedFunction = fixedFunction;
}

void resetRendererMakers() { setRendererMakers(makeRender2D, makeRender2DFFP); }

// With a null reporter initDriver shows no box but still writes its log line.
void setErrorReporter(ErrorReporter reporter) { g.reportError = reporter; }

}  // namespace kavrion::video
