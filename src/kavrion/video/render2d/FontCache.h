#pragma once
// The font cache: each font is loaded once, on first use, and kept under its name
// until releaseFonts. Text blocks and widgets hold plain pointers to cached fonts
// and must not outlive the cache. Main thread only.
#include "kavrion/core/String.h"

namespace kavrion::video {

class BitmapFont;

// The cached font named exactly so (case-sensitive), loaded from the font folder
// on first use; null when it does not load (nothing is cached, so the next call
// tries again).
BitmapFont* getFont(const String& name);

// Sets or replaces the folder getFont loads from; fonts already cached stay.
void setFontFolder(const String& folder);

// The font folder joined with name by one "/"; name itself while no folder is set.
String makeFontPath(const char* name);

// Deletes every cached font with its atlas, and forgets the folder.
void releaseFonts();

}  // namespace kavrion::video
