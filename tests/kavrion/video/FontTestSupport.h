#pragma once
// Font files built in memory: glyph atlases with numbered images, ".fnt" records
// and ".sym" texts, over the atlas fixture.
#include <string>
#include <vector>

#include "kavrion/video/render2d/FontCache.h"
#include "support/AtlasTestSupport.h"
#include "support/FontFiles.h"

namespace kavrion::video::test {

class FontFixture : public AtlasFixture {
 protected:
  void TearDown() override {
    releaseFonts();
    AtlasFixture::TearDown();
  }

  // "<path>.png", "<path>.tai" and the metrics file under its own extension.
  void putFont(const std::string& path, const std::vector<GlyphImage>& images,
               const std::string& metricsExtension, const std::string& metrics) {
    files_.replace((path + ".png").c_str(), imageFile(256, 32));
    files_.replace((path + ".tai").c_str(), glyphAtlas(images));
    files_.replace((path + "." + metricsExtension).c_str(), metrics);
  }
};

}  // namespace kavrion::video::test
