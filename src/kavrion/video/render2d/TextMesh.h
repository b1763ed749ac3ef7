#pragma once
// A text block: a UTF-8 text in a bitmap font laid out into glyph quads (six
// vertices each) in a vertex buffer of its own, which the 2D renderer draws in
// one call. Lines break at newlines and, with word wrap, at word boundaries
// within the box; lines are aligned in the box and glyphs cut at its edges.
// Mark-up in the text: "^C" back to the block's colour and slant off, "^I"
// slant on, "^" and three digits a colour (each channel 28 x digit + 3); any
// other "^" is an ordinary character. Every setter that changes the result marks
// the block for layout; owners call layout every frame, which costs nothing
// while the block is unchanged. Needs a started video facade. Main thread only.
#include <cstdint>

#include "kavrion/video/Color.h"
#include "kavrion/video/VideoTypes.h"

namespace kavrion {
class String;
}

namespace kavrion::video {

class BitmapFont;
class VertexBuffer;

enum TextAlignment : int32_t {
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignCentre = 4,
  kAlignBottom = 32,
  kAlignMiddle = 64,  // vertical centre; top when neither 32 nor 64
};

class TextMesh {
 public:
  // The font is not owned (the font cache owns fonts).
  explicit TextMesh(BitmapFont* font);
  TextMesh(const TextMesh&) = delete;
  TextMesh& operator=(const TextMesh&) = delete;
  ~TextMesh();

  // Null counts as empty.
  void setText(const char* utf8);
  void setTextFromString(const String& text);
  // Room for 2n units and 12n vertices; the current text is kept as far as it fits.
  void reserve(uint32_t n);
  void setFont(BitmapFont* newFont);
  void setColor(Color newColour);
  void setPosition(int32_t x, int32_t y);
  void setBox(int32_t width, int32_t height);
  void setScale(float newScale);
  void setAlignment(int32_t flags);
  // Letter spacing x; line pitch y + the font's line height.
  void setPitch(int32_t x, int32_t y);
  void setWordWrap(bool wrap);
  // Rebuilds glyphs, vertices and bounds when something changed.
  void layout();

  // The width of the word (the run of units above 32) at p and the units it spans.
  float measureWord(uint32_t p, uint32_t& units) const;
  // Where the line starting at p ends (past its newline) and its width.
  uint32_t nextLine(uint32_t p, float& width) const;

  BitmapFont* font;
  Color colour = kWhite;
  int32_t positionX = 0;
  int32_t positionY = 0;
  int32_t boxWidth = 32767;
  int32_t boxHeight = 32767;
  float scale = 1.0f;
  int32_t letterSpacing = 0;  // pixels after every glyph, not scaled
  int32_t linePitch;          // pixels from one line's top to the next, not scaled
  int32_t alignment = kAlignLeft;
  bool wordWrap = false;
  bool layoutNeeded = true;
  // Covers the glyph quads, relative to the position.
  Rectangle bounds = kEmptyRectangle;
  char16_t* text = nullptr;  // zero-terminated
  uint32_t capacity = 0;     // units text holds
  uint32_t characterCount = 0;
  uint32_t glyphCount = 0;
  VertexBuffer* vertexBuffer = nullptr;

 private:
  struct Pen;
  // Units of the mark-up sequence at p, 0 when there is none.
  uint32_t markupLength(uint32_t p) const;
  // Applies the mark-up sequence at p of length units.
  void applyMarkup(uint32_t p, uint32_t units, Pen& pen) const;
  float advanceOf(char16_t unit) const;
  float verticalStart() const;
  float layoutLine(uint32_t p, uint32_t end, float width, float y, Pen& pen);
  void writeGlyph(char16_t unit, float y, float height, float topCut, float bottomCut, Pen& pen);
  void registerFontTexture();
};

}  // namespace kavrion::video
