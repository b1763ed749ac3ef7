#pragma once
// The video facade: creates and keeps the one driver and the one 2D renderer,
// and stands between every caller and the driver. It keeps a shadow copy of the
// device state callers set and forwards a change only when the value differs.
// Main thread only. Apart from getLastError and isReady, every operation needs a
// started facade.
#include <cstddef>
#include <cstdint>

#include "kavrion/video/VideoTypes.h"

namespace kavrion {
class Matrix4;
}

namespace kavrion::video {

class DepthSurface;
class IDriver;
class IndexBuffer;
class IRender2D;
class Texture;
class TextureAtlas;
class VertexBuffer;

bool init(const Settings& settings);
void shutdown();
// startDriver; on failure an error box with the driver's text, then releaseDriver.
bool initDriver(const Settings& settings);
bool startDriver(const Settings& settings);
// Frees the restore lists and destroys the driver.
void releaseDriver();
// The factory: the first candidate that constructs without an error and
// initialises; null when none does.
IDriver* createDriver(const Settings& settings);
const char* getLastError();
bool isReady();

bool beginScene();
bool endScene();
void setScreenSize(int32_t width, int32_t height);
void getScreenSize(int32_t& width, int32_t& height);

void setViewport(const Rectangle& rectangle);
const Rectangle& getViewport();
void setRenderState(RenderState state, uint32_t value);
uint32_t getRenderState(RenderState state);
void setStageStates(uint32_t stage, uint32_t colourOperation, uint32_t colourArgument1,
                    uint32_t colourArgument2, uint32_t alphaOperation, uint32_t alphaArgument1,
                    uint32_t alphaArgument2, uint32_t colourArgument0, uint32_t alphaArgument0);
void setStageOperation(uint32_t stage, uint32_t colourOperation, uint32_t colourArgument1,
                       uint32_t alphaOperation, uint32_t alphaArgument1);
void setBaseStageOperation(uint32_t operation);
void disableStage(uint32_t stage);
const TextureStageState& getStageState(uint32_t stage);
// Binds the two textures to stages 0 and 1 and unbinds stages 2 and 3.
void setTextures(Texture* texture0, Texture* texture1);
Texture* getBoundTexture(uint32_t stage);
// For callers that bind around setTextures (the 2D renderer, the OpenGL upload):
// clears the cache entry and sends the unbind, so the cache matches the device.
void unbindTexture(uint32_t stage);
void setTransform(TransformKind kind, const Matrix4& matrix);
void resetTransform(TransformKind kind);
const Matrix4& getTransform(TransformKind kind);

void setVertexBuffer(VertexBuffer* buffer);
void setIndexBuffer(IndexBuffer* buffer);
void drawTriangles(uint32_t triangleCount);
void drawIndexedTriangles(uint32_t vertexCount, uint32_t triangleCount);
void drawUserPrimitives(uint32_t vertexFlags, PrimitiveType type, uint32_t count,
                        const void* vertices, uint32_t stride);

bool addVertexBuffer(VertexBuffer* buffer);
bool addIndexBuffer(IndexBuffer* buffer);
bool addTexture(Texture* texture);
bool addDepthSurface(DepthSurface* surface);
bool hasVertexBuffer(VertexBuffer* buffer);
bool hasIndexBuffer(IndexBuffer* buffer);
bool hasTexture(Texture* texture);
// The removals also take the resource out of a pending restore list.
void removeVertexBuffer(VertexBuffer* buffer);
void removeIndexBuffer(IndexBuffer* buffer);
// Unbinds every stage that holds the texture, then removes it from the driver.
void removeTexture(Texture* texture);
// A screen change's memory trim: markTextureUse starts recording the textures sent
// to a stage (the bound ones count as sent); releaseTexturesUnusedSinceMark ends
// it and removes from the driver every file texture registered but not sent since,
// returning how many. Their holders keep them: the next draw registers them again
// and the file is decoded anew, as after a device restore. Nothing is removed while
// a restore is pending or without a mark.
void markTextureUse();
uint32_t releaseTexturesUnusedSinceMark();
void disableLight(uint32_t index);

const Caps& getCaps();
// The record the chosen driver fills; zeroed before each driver is created.
Caps& capsRecord();
uint32_t getFormatSubstitute(PixelFormat format);
bool isFormatSupported(PixelFormat format);
IRender2D* getRenderer();
// TextureAtlas::load without a names table, and deleting what it returned.
TextureAtlas* loadTextureAtlas(const char* name);
void deleteTextureAtlas(TextureAtlas* atlas);
IDriver* getDriver();

// Device restore, called by the Direct3D drivers around a reset.
void collectResources();
void restoreResources();
bool hasPendingRestore();
void reapplyStates();
void applyDefaultStates();

// A candidate of the driver factory; make may return null (skipped silently).
struct DriverCandidate {
  const char* label;  // names the candidate in the factory's log line
  IDriver* (*make)(const Settings& settings);
};
// The factory loop over a given table (createDriver passes the engine's own).
IDriver* createDriverFrom(const DriverCandidate* candidates, size_t count,
                          const Settings& settings);
// The engine's candidates, in trial order.
const DriverCandidate* driverCandidates(size_t& count);
// Test support: createDriver walks this table instead (null: the engine's again).
void setDriverCandidates(const DriverCandidate* candidates, size_t count);

// Test support: start the facade over a given driver (owned from then on) in
// place of the factory, as startDriver does: accepted when it has no error and
// its init succeeds, else deleted. Construct the driver after the previous
// shutdown: the caps it filled are kept.
bool startDriverWith(IDriver* driver, const Settings& settings);
// The renderer constructors init chooses between by the shader versions; a null
// result counts as a failed init.
using RendererMaker = IRender2D* (*)();
void setRendererMakers(RendererMaker withShaders, RendererMaker fixedFunction);
void resetRendererMakers();
// How initDriver shows its error; unattended tests replace the message box.
using ErrorReporter = void (*)(const char* text, const char* title);
void setErrorReporter(ErrorReporter reporter);

}  // namespace kavrion::video
