#pragma once
// A 2D renderer for tests of what widgets draw: it keeps one record per sprite,
// sector, text and line request and draws nothing. Its view rectangle is what
// setViewSize gave (0 x 0 included), 1366 x 768 until then.
#include <string>
#include <vector>

#include "kavrion/video/VideoTypes.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace kavrion::video::test {

struct DrawRecord {
  std::string call;              // "sprite", "sector", "text" or "line"
  const void* object = nullptr;  // the sprite or text block drawn
  uint32_t frame = 0;            // sprite: its global frame
  int32_t x = 0;                 // sprite: position; text: position
  int32_t y = 0;
  uint32_t colour = 0;  // sprite: tint; text: block colour; line: colour
  uint8_t alpha = 0;    // sprite: its alpha byte
  bool clipped = false;
  Rectangle clip = kEmptyRectangle;
  float start = 0.0f;  // sector: angles; text: fraction in start
  float end = 0.0f;
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // line
};

class RecordingRenderer : public IRender2D {
 public:
  static IRender2D* make() { return new RecordingRenderer(); }

  bool init() override { return true; }
  void setViewSize(int32_t width, int32_t height) override {
    view = Rectangle{0, 0, width, height};
  }
  Rectangle getViewRect() override { return view; }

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

  // The records of one call kind, in drawing order.
  std::vector<DrawRecord> of(const std::string& call) const {
    std::vector<DrawRecord> out;
    for (const DrawRecord& r : draws) {
      if (r.call == call) out.push_back(r);
    }
    return out;
  }

  Rectangle view = Rectangle{0, 0, 1366, 768};
  std::vector<DrawRecord> draws;

 private:
  DrawRecord& spriteRecord(const char* call, const Sprite& sprite) {
    DrawRecord r;
    r.call = call;
    r.object = &sprite;
    r.frame = sprite.getFrame();
    r.x = sprite.positionX;
    r.y = sprite.positionY;
    r.colour = sprite.colour.value;
    r.alpha = sprite.alpha;
    draws.push_back(r);
    return draws.back();
  }
};

}  // namespace kavrion::video::test
