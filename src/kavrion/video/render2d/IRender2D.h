#pragma once
// The 2D renderer: the one object through which the engine and the game draw.
// Every request becomes one immediate draw of the video driver, so what is drawn
// later covers what was drawn earlier; nothing is batched or sorted. Positions
// are logical view coordinates (x right, y down, (0, 0) top-left, (view width,
// view height) bottom-right) whatever the size of the target; the offset is
// subtracted from every drawn position. Main thread only, between the driver's
// begin and end of the scene. Reference counted; the facade holds one reference.
#include <cstdint>

#include "kavrion/core/Unknown.h"
#include "kavrion/video/Color.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion {
class String;
}

namespace kavrion::particlesystem {
class Emitter;
}

namespace kavrion::video {

class BitmapFont;
class GridMesh;
class Quad;
class Sprite;
class TextMesh;
class Texture;

// Every drawing operation defaults to drawing nothing, so that a renderer that
// only stands in for the real one (in tests) need not list them all.
class IRender2D : public Unknown {
 public:
  // False when the renderer cannot work on the current driver.
  virtual bool init() = 0;
  // The logical view size; the view rectangle becomes (0, 0, width, height).
  virtual void setViewSize(int32_t /*width*/, int32_t /*height*/) {}
  // The view rectangle; the facade's viewport while no view size was set.
  virtual Rectangle getViewRect() { return kEmptyRectangle; }
  virtual void setOffset(int32_t /*x*/, int32_t /*y*/) {}

  virtual void drawParticles(const particlesystem::Emitter& /*emitter*/) {}
  // The laid-out text, or its first glyphs for a fraction below 1.
  virtual void drawText(const TextMesh& /*mesh*/, float /*fraction*/) {}
  // The sprite with its top edge shifted sideways by skew.
  virtual void drawSpriteSkewed(const Sprite& /*sprite*/, float /*skew*/) {}
  // The part of the image a clock hand sweeps from start to end (radians,
  // clockwise from the top centre).
  virtual void drawSpriteSector(const Sprite& /*sprite*/, float /*start*/, float /*end*/) {}
  // The sprite, cut to the frame-space clip rectangle when one is given.
  virtual void drawSprite(const Sprite& /*sprite*/, const Rectangle* /*clip*/) {}
  void drawSprite(const Sprite& sprite) { drawSprite(sprite, nullptr); }
  virtual void drawQuad(const Quad& /*quad*/) {}
  virtual void drawGridMesh(const GridMesh& /*mesh*/) {}
  // The whole view in the colour, through the texture when one is given (it must
  // be registered with the driver already).
  virtual void fillScreen(Color /*colour*/, Texture* /*texture*/) {}
  // Debug text over a half-transparent box, with the font of setFont.
  virtual void drawString(const String& /*text*/) {}
  virtual void drawString(const char* /*text*/) {}
  virtual void drawRect(const Rectangle& /*rectangle*/, Color /*colour*/, bool /*filled*/) {}
  virtual void drawLine(float /*x0*/, float /*y0*/, float /*x1*/, float /*y1*/, Color /*colour*/) {}
  // The font of drawString; null drops the renderer's text block.
  virtual void setFont(BitmapFont* /*font*/) {}
};

}  // namespace kavrion::video
