#pragma once
// A 2D renderer for tests of what gets drawn: it draws nothing and keeps one record
// per sprite, sector, text, line, rectangle and fill request, in drawing order. Tests
// read the records (draws, of) or take the sprites and fills as lines of text (take).
// Quads, offsets and grid meshes go to lists of their own (quads, offsets, meshes), so
// that tests counting the draw records count only those six kinds. Its view rectangle is
// what setViewSize gave (0 x 0 included), 1366 x 768 until then. The one make() made
// last is current() until it is destroyed.
#include <cstdio>
#include <string>
#include <vector>

#include "kavrion/core/Geometry.h"
#include "kavrion/video/VideoTypes.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Quad.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace kavrion::video::test {

struct DrawRecord {
  std::string call;              // "sprite", "sector", "text", "line", "rect" or "fill"
  const void* object = nullptr;  // the sprite or text block drawn
  uint32_t frame = 0;            // sprite: its global frame
  int32_t x = 0;                 // sprite: position; text: position
  int32_t y = 0;
  float scale = 0.0f;   // sprite: its horizontal scale
  float scaleY = 0.0f;  // sprite: its vertical scale
  uint32_t colour = 0;  // sprite: tint; text: block colour; line, rect and fill: colour
  uint8_t alpha = 0;    // sprite: its alpha byte
  int32_t blend = 0;    // sprite: its blend mode
  bool clipped = false;
  Rectangle clip = kEmptyRectangle;  // rect: the rectangle
  bool filled = false;               // rect
  float start = 0.0f;  // sector: angles; text: fraction in start
  float end = 0.0f;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // line
};

// One drawQuad request: the quad's corners as they were, its blend mode and mask.
struct QuadRecord {
  QuadVertex corners[kQuadCornerCount] = {};
  int32_t blend = 0;
  const TextureAtlas* mask = nullptr;
};

class RecordingRenderer : public IRender2D {
 public:
  static RecordingRenderer*& current() {
    static RecordingRenderer* renderer = nullptr;
    return renderer;
  }
  static IRender2D* make() { return current() = new RecordingRenderer(); }

  ~RecordingRenderer() override {
    if (current() == this) current() = nullptr;
  }
  bool init() override { return true; }
  void setViewSize(int32_t width, int32_t height) override {
    view = Rectangle{0, 0, width, height};
  }
  Rectangle getViewRect() override { return view; }
  void setOffset(int32_t x, int32_t y) override { offsets.push_back(Point{x, y}); }

  void drawSprite(const Sprite& sprite, const Rectangle* clip) override {
    DrawRecord& r = spriteRecord("sprite", sprite);
    r.clipped = clip != nullptr;
    if (clip) r.clip = *clip;
  }
  void drawSpriteSector(const Sprite& sprite, float start, float end) override {
    DrawRecord& r = spriteRecord("sector", sprite);
    r.start = start;
    r.end = end;
  }
  void drawText(const TextMesh& mesh, float fraction) override {
    DrawRecord r;
    r.call = "text";
    r.object = &mesh;
    r.x = mesh.positionX;
    r.y = mesh.positionY;
    r.colour = mesh.colour.value;
    r.start = fraction;
    draws.push_back(r);
  }
  void drawLine(float x0, float y0, float x1, float y1, Color colour) override {
    DrawRecord r;
    r.call = "line";
    r.colour = colour.value;
    r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
    draws.push_back(r);
  }
  void drawRect(const Rectangle& rectangle, Color colour, bool filled) override {
    DrawRecord r;
    r.call = "rect";
    r.colour = colour.value;
    r.clip = rectangle;
    r.filled = filled;
    draws.push_back(r);
  }
  void drawQuad(const Quad& quad) override {
    QuadRecord r;
    for (uint32_t i = 0; i < kQuadCornerCount; ++i) r.corners[i] = quad.corners[i];
    r.blend = quad.blendMode;
    r.mask = quad.maskAtlas;
    quads.push_back(r);
  }
  void drawGridMesh(const GridMesh& mesh) override { meshes.push_back(&mesh); }
  void fillScreen(Color colour, Texture*) override {
    DrawRecord r;
    r.call = "fill";
    r.colour = colour.value;
    draws.push_back(r);
  }

  // The records of one call kind, in drawing order.
  std::vector<DrawRecord> of(const std::string& call) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : draws) {
      if (r.call == call) out.push_back(r);
    }
    return out;
  }
  // The sprites and fills drawn since the records were last taken or cleared, one
  // line each ("sprite x y scale colour alpha blend [clip l t r b]", "fill colour");
  // the draw records are emptied (quads, offsets and meshes are left as they are).
  std::vector<std::string> take() {
    std::vector<std::string> out;
    for (const DrawRecord& r : draws) {
      char line[160];
      if (r.call == "sprite") {
        std::snprintf(line, sizeof line, "sprite %d %d %.4g %08X %u %d", r.x, r.y, r.scale,
                      r.colour, r.alpha, r.blend);
        std::string text(line);
        if (r.clipped) {
          std::snprintf(line, sizeof line, " clip %d %d %d %d", r.clip.left, r.clip.top,
                        r.clip.right, r.clip.bottom);
          text += line;
        }
        out.push_back(text);
      } else if (r.call == "fill") {
        std::snprintf(line, sizeof line, "fill %08X", r.colour);
        out.emplace_back(line);
      }
    }
    draws.clear();
    return out;
  }

  Rectangle view = Rectangle{0, 0, 1366, 768};
  std::vector<DrawRecord> draws;
  std::vector<QuadRecord> quads;
  std::vector<Point> offsets;           // each setOffset's (x, y)
  std::vector<const GridMesh*> meshes;  // each drawGridMesh's mesh

 private:
  DrawRecord& spriteRecord(const char* call, const Sprite& sprite) {
    DrawRecord r;
    r.call = call;
    r.object = &sprite;
    r.frame = sprite.getFrame();
    r.x = sprite.positionX;
    r.y = sprite.positionY;
    r.scale = sprite.scaleX;
    r.scaleY = sprite.scaleY;
    r.colour = sprite.colour.value;
    r.alpha = sprite.alpha;
    r.blend = sprite.blendMode;
    draws.push_back(r);
    return draws.back();
  }
};

}  // namespace kavrion::video::test
