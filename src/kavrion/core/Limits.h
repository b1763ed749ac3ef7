#pragma once
// The engine's fixed capacities in one place. Code and tests use these names.
#include <cstdint>

namespace kavrion::limits {

constexpr uint32_t kMaxProviders = 8;          // provider registry
constexpr uint32_t kProviderIndexBuckets = 1024;
constexpr uint32_t kMaxReaders = 16;           // image and sound reader registries
constexpr uint32_t kMaxImageSide = 16384;      // image width or height when no device says less
constexpr uint32_t kMaxSoundVoices = 256;
constexpr uint32_t kGLTextureEntries = 1024;   // per OpenGL driver
constexpr uint32_t kMaxPath = 260;             // Win32 path limit, in UTF-16 units
constexpr uint32_t kMaxCrashReport = 4096;     // crash report bytes, terminator included
constexpr uint32_t kCrashNameLength = 1024;    // symbol names and frame lines, UTF-16 units
constexpr uint32_t kCrashSymbolPath = 4096;    // symbol search path, UTF-16 units
constexpr uint32_t kMaxCrashModules = 1024;    // modules listed through PSAPI
constexpr uint32_t kMaxCrashFrames = 1024;     // frames walked per report
constexpr uint32_t kNumberScratchSize = 36;    // number text of the arg family
constexpr uint32_t kFloatTextSize = 256;       // strings::floatToText buffer
constexpr uint32_t kMaxUtf8Path = 780;         // a kMaxPath path as UTF-8, in bytes
constexpr uint32_t kMaxZlibRatio = 1032;       // deflate's largest content per stored byte
constexpr uint32_t kSettingsBuckets = 16;      // settings store
constexpr uint32_t kSettingsLineSize = 512;    // settings file line buffer; longer lines use the heap
constexpr uint32_t kSettingsReadBuffer = 8192; // settings files below this size need no heap
constexpr uint32_t kLocalizationBuckets = 1024;
constexpr uint32_t kTexturesBuckets = 1024;     // textures manager map
constexpr uint32_t kMaxCsvCells = 1u << 22;    // columns x rows of one CSV table

constexpr uint32_t kMaxWindowHandlers = 16;    // window message-handler registry
constexpr uint32_t kMaxFrameStatistics = 16;   // per-frame statistic records
constexpr uint32_t kD3D9VertexBuffers = 1024;  // Direct3D driver registries
constexpr uint32_t kD3D9IndexBuffers = 1024;
constexpr uint32_t kD3D9Textures = 1024;
constexpr uint32_t kD3D9RenderTargets = 16;
constexpr uint32_t kD3D9DepthSurfaces = 16;

constexpr uint32_t kMaxKeyEvents = 32;         // input: key events per frame
constexpr uint32_t kMaxCharEvents = 32;        // input: character units per frame
constexpr uint32_t kMaxMouseEvents = 16;       // input: mouse events per frame
constexpr uint32_t kMaxPadEvents = 16;         // input: events per pad and frame
constexpr uint32_t kTouchSlots = 10;           // input: simultaneous touches kept
constexpr uint32_t kGamePads = 4;              // input: pads read
constexpr uint32_t kMaxCursors = 128;          // system cursor table
constexpr uint32_t kMaxSpriteEvents = 4;       // animation events one sprite update reports
constexpr uint32_t kMaxTextUnits = 1u << 16;   // UTF-16 units one text block lays out

constexpr uint32_t kMaxAtlasAnimationFrames = 4096;  // frames of one atlas animation
constexpr uint32_t kMaxAtlasAnimationTags = 4096;    // tags of one atlas animation
constexpr uint32_t kFontCacheBuckets = 16;
constexpr uint32_t kMaxFontGlyphs = 65536;     // one glyph per UTF-16 code unit at most

}  // namespace kavrion::limits
