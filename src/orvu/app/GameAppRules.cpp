// The rules of the game application that need no window or device: the view size,
// the adapter test, the double-resolution choice, the loading caption, the file
// scans and the crash log text.
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/VideoTypes.h"
#include "orvu/app/GameApp.h"
#include "orvu/data/LevelNumber.h"

namespace orvu {
namespace {

using kavrion::String;

constexpr uint32_t kMinTextureStages = 2;
constexpr uint32_t kMinTextureSize = 2048;
constexpr uint32_t kDoubleTextureSize = 4096;
constexpr float kDoubleScale = 1.25f;
constexpr int32_t kDoubleHeight = 961;
constexpr const char* kCrashLogHeader = "CallStack functions:\r\n\r\n";

}  // namespace

// The width follows the screen's proportions at the fixed design height. A height of zero or less
// would break the division, so it takes the design width.
void GameApp::computeViewSize(int32_t screenWidth, int32_t screenHeight, int32_t& width,
                              int32_t& height) {
  height = kDesignHeight;
  // The product is formed in 64 bits, so a large screen width cannot overflow before the division.
  width = screenHeight > 0
              ? static_cast<int32_t>(int64_t{kDesignHeight} * screenWidth / screenHeight)
              : kDesignWidth;
  if (width < kMinViewWidth) width = kMinViewWidth;
  // An odd width goes up by one, 1365 to 1366 for example; the cap comes afterwards so that
  // rounding cannot exceed the design width.
  if (width % 2 != 0) ++width;
  if (width > kDesignWidth) width = kDesignWidth;
}

bool GameApp::isVideoAdequate(const kavrion::video::Caps& caps) {
  return caps.textureStages >= kMinTextureStages && !caps.powerOfTwoOnly &&
         caps.maxTextureWidth >= kMinTextureSize && caps.maxTextureHeight >= kMinTextureSize;
}

// Either a scale or a height is enough, but the device must take the larger textures in both
// directions. A height of 1080 at scale 1.0 qualifies; 960 at exactly 1.25 does not, since the
// scale must be above the limit.
bool GameApp::useDoubleResolutionAssets(float monitorScale, int32_t monitorHeight,
                                        const kavrion::video::Caps& caps) {
  return (monitorScale > kDoubleScale || monitorHeight >= kDoubleHeight) &&
         caps.maxTextureWidth >= kDoubleTextureSize && caps.maxTextureHeight >= kDoubleTextureSize;
}

String GameApp::loadingCaption(int32_t levelIndex) {
  String caption(kavrion::localization::getString("load_lvl_handle"));
  caption.replaceFirst("%LEVEL_NUMBER%", levelNumberText(levelIndex));
  String key("lvl%1_name");
  // Names are keyed from one: index 4 looks up lvl05_name.
  key.argInt(levelIndex + 1, 2, '0');
  caption.replaceFirst("%LEVEL_NAME%", kavrion::localization::getString(key.c_str()));
  return caption;
}

// Gaps are passed over, so a position in the list need not equal the number in the name: files 01
// and 03 alone land at positions 0 and 1.
void GameApp::scanFiles(const char* pattern, FileList& out) {
  out.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(GameContext::kMaxFiles) && !out.isFull(); ++i) {
    String name(pattern);
    name.argInt(i, 2, '0');
    kavrion::filesystem::fixSlashes(name);
    if (kavrion::filesystem::exists(name)) out.add(name);
  }
}

const String* GameApp::findComicsFile(int32_t levelNumber, const FileList& files) {
  String number("%1");
  number.argInt(levelNumber, 2, '0');
  for (uint32_t i = 0; i < files.count(); ++i) {
    // The two digits may stand anywhere in the name, and the first match in list order wins. The
    // result points into the caller's list and lives no longer than its entry.
    if (files[i].find(number.c_str()) >= 0) return &files[i];
  }
  return nullptr;
}

String GameApp::crashLogText(const char* report) {
  String text(kCrashLogHeader);
  text += report ? report : "";
  return text;
}

}  // namespace orvu
