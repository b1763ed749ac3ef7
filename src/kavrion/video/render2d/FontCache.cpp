// The font cache: a 16-bucket map from a font's own name to the font, and the
// folder fonts are loaded from.
#include "kavrion/video/render2d/FontCache.h"

#include <vector>

#include "kavrion/core/HashMap.h"
#include "kavrion/core/Limits.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/video/render2d/BitmapFont.h"

namespace kavrion::video {

namespace {

struct FontCache {
  HashMap<BitmapFont*, limits::kFontCacheBuckets> map;
  // Fonts whose name was already taken when they loaded (asked for by a path, or
  // by a name too long for the name field): not found again by name, but
  // released with the others.
  std::vector<BitmapFont*> unnamed;
  String* folder = nullptr;
};

FontCache& cache() {
  static FontCache instance;
  return instance;
}

void deleteFont(BitmapFont* font) {
  font->releaseAtlas();
  delete font;
}

}  // namespace

BitmapFont* getFont(const String& name) {
  FontCache& fonts = cache();
  if (auto* node = fonts.map.find(name.c_str())) return node->value;
  BitmapFont* font = loadFont(fonts.folder ? makeFontPath(name.c_str()).c_str() : name.c_str());
  if (!font) return nullptr;
  if (!fonts.map.add(font->name.c_str(), font)) fonts.unnamed.push_back(font);
  return font;
}

void setFontFolder(const String& folder) {
  FontCache& fonts = cache();
  if (fonts.folder) {
    *fonts.folder = folder;
  } else {
    fonts.folder = new String(folder);
  }
}

String makeFontPath(const char* name) {
  const String* folder = cache().folder;
  if (!folder) return String(name);
  return filesystem::combinePaths(folder->c_str(), name);
}

void releaseFonts() {
  FontCache& fonts = cache();
  // The keys live in the fonts, so the map goes before them.
  std::vector<BitmapFont*> all;
  all.swap(fonts.unnamed);
  for (auto* node = fonts.map.first(); node; node = fonts.map.next(node)) {
    all.push_back(node->value);
  }
  fonts.map.clear();
  for (BitmapFont* font : all) deleteFont(font);
  delete fonts.folder;
  fonts.folder = nullptr;
}

}  // namespace kavrion::video
