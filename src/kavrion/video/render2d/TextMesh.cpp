// kavrion::video::TextMesh: the text, its mark-up, line breaking and the glyph
// quads of the layout.
#include "kavrion/video/render2d/TextMesh.h"

#include <cmath>
#include <cstring>

#include "kavrion/core/Limits.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/core/String.h"
#include "kavrion/core/Strings.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/TextureAtlas.h"

namespace kavrion::video {

namespace {

struct GlyphVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
// layout writes these structs straight into the locked buffer, so a different size would shift
// every vertex after the first.
static_assert(sizeof(GlyphVertex) == kStandardVertexStride, "the buffers' vertex");

constexpr char16_t kNewline = 10;
constexpr char16_t kBlank = 32;
constexpr char16_t kNoBreakSpace = 160;

bool isDigit(char16_t unit) { return unit >= '0' && unit <= '9'; }
// Spreads the ten digits over a colour byte: '0' gives 3 and '9' gives 255. The argument must be a
// digit.
uint8_t channel(char16_t digit) { return static_cast<uint8_t>(28 * (digit - '0') + 3); }

// Grows the rectangle to hold the point. The tests are independent, so a first point can set both
// sides of an inverted, empty rectangle.
void include(Rectangle& r, int32_t x, int32_t y) {
  r.left = x < r.left ? x : r.left;
  r.right = x > r.right ? x : r.right;
  r.top = y < r.top ? y : r.top;
  r.bottom = y > r.bottom ? y : r.bottom;
}

int32_t truncated(float value) {
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31; from there on the result saturates, as a cast of
  // 2^31 or more would be undefined. NaN gives 0.
  if (value >= 2147483520.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

}  // namespace

// The running state of one layout: mark-up colour and slant, pen and output.
struct TextMesh::Pen {
  Color colour;
  float slant;
  float slantAmount;
  float x;
  GlyphVertex* out;
  uint32_t room;  // glyphs the write window still holds
};

TextMesh::TextMesh(BitmapFont* owner)
    : font(owner), linePitch(owner ? truncated(owner->lineHeight) : 0) {
  registerFontTexture();
}

TextMesh::~TextMesh() {
  if (vertexBuffer) {
    // The driver has to let go of the buffer before it is released; without a driver there is
    // nothing to unregister.
    if (getDriver()) removeVertexBuffer(vertexBuffer);
    vertexBuffer->release();
  }
  delete[] text;
}

void TextMesh::registerFontTexture() {
  Texture* texture = font && font->atlas ? font->atlas->texture : nullptr;
  if (texture && getDriver() && !hasTexture(texture)) addTexture(texture);
}

// Null counts as empty text, and longer text is cut at kMaxTextUnits. Each call marks the layout
// as stale, even for the same text.
void TextMesh::setText(const char* utf8) {
  const char* source = utf8 ? utf8 : "";
  uint32_t count = strings::utf8Length(source);
  if (count > limits::kMaxTextUnits) count = limits::kMaxTextUnits;
  // Equality also reallocates, because the terminator needs a unit of its own.
  if (count >= capacity) reserve(count + 1);
  size_t bytes = std::strlen(source);
  // The buffer size count + 1 keeps the units within the vertices reserved for them.
  strings::utf8ToUtf16(text, count + 1, source,
                       bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes));
  characterCount = count;
  layoutNeeded = true;
}

void TextMesh::setTextFromString(const String& value) { setText(value.c_str()); }

// Allocates twice the request so that text growing in small steps seldom reallocates. A 20-unit
// text asks for 21 and gets 42 units and 252 vertices, six for each unit. The old text is carried
// over, but the vertex buffer is replaced by a zeroed one, so the layout has to run again.
void TextMesh::reserve(uint32_t n) {
  if (n > limits::kMaxTextUnits + 1) n = limits::kMaxTextUnits + 1;
  if (n == 0) n = 1;
  uint32_t units = 2 * n;
  auto* fresh = new char16_t[units];
  uint32_t kept = 0;
  // Stops one short of the new size to leave room for the terminator, and never reads past the old
  // capacity.
  while (text && kept + 1 < units && kept < capacity && text[kept] != 0) {
    fresh[kept] = text[kept];
    ++kept;
  }
  fresh[kept] = 0;
  delete[] text;
  text = fresh;
  capacity = units;
  if (characterCount > kept) characterCount = kept;
  if (vertexBuffer) {
    if (getDriver()) removeVertexBuffer(vertexBuffer);
    vertexBuffer->release();
  }
  vertexBuffer = new VertexBuffer(6 * units, true);
  std::memset(vertexBuffer->lock(6 * units), 0, vertexBuffer->byteSize());
  vertexBuffer->unlock();
  if (getDriver()) addVertexBuffer(vertexBuffer);
  layoutNeeded = true;
}

// Null is ignored, so a mesh keeps its last font. The new font's texture is registered here
// because the glyphs will be drawn from another atlas.
void TextMesh::setFont(BitmapFont* newFont) {
  if (newFont == font || !newFont) return;
  font = newFont;
  registerFontTexture();
  layoutNeeded = true;
}

// The colour is stored in each vertex, so a change needs a new layout.
void TextMesh::setColor(Color newColour) {
  if (newColour == colour) return;
  colour = newColour;
  layoutNeeded = true;
}

// Needs no new layout: the vertices are relative to the position, which drawText passes on with
// each draw.
void TextMesh::setPosition(int32_t x, int32_t y) {
  positionX = x;
  positionY = y;
}

void TextMesh::setBox(int32_t width, int32_t height) {
  if (width == boxWidth && height == boxHeight) return;
  boxWidth = width;
  boxHeight = height;
  layoutNeeded = true;
}

void TextMesh::setScale(float newScale) {
  // Written as a negated comparison so that NaN is rejected too, along with changes too small to
  // matter.
  if (!(std::fabs(newScale - scale) >= math::kEpsilon)) return;
  scale = newScale;
  layoutNeeded = true;
}

void TextMesh::setAlignment(int32_t flags) {
  if (flags == alignment) return;
  alignment = flags;
  layoutNeeded = true;
}

// y is extra space on top of the font's own line height, not the whole pitch. The comparison uses
// the sum, as that is what linePitch holds.
void TextMesh::setPitch(int32_t x, int32_t y) {
  int32_t pitch = y + (font ? truncated(font->lineHeight) : 0);
  if (x == letterSpacing && pitch == linePitch) return;
  letterSpacing = x;
  linePitch = pitch;
  layoutNeeded = true;
}

void TextMesh::setWordWrap(bool wrap) {
  if (wrap == wordWrap) return;
  wordWrap = wrap;
  layoutNeeded = true;
}

// Returns the units of the mark-up at p, or 0 for ordinary text: 2 for ^C and ^I, 4 for ^ and
// three digits. Any other ^ is drawn as a character. The tests run left to right and stop at the
// first non-digit, so none reads beyond the terminator.
uint32_t TextMesh::markupLength(uint32_t p) const {
  if (text[p] != '^') return 0;
  char16_t next = text[p + 1];
  if (next == 'C' || next == 'I') return 2;
  if (isDigit(next) && isDigit(text[p + 2]) && isDigit(text[p + 3])) return 4;
  return 0;
}

void TextMesh::applyMarkup(uint32_t p, uint32_t units, Pen& pen) const {
  if (units == 4) {
    pen.colour.setRgb(channel(text[p + 1]), channel(text[p + 2]), channel(text[p + 3]));
  } else if (text[p + 1] == 'C') {
    pen.colour = colour;
    pen.slant = 0.0f;
  } else {
    pen.slant = pen.slantAmount;
  }
}

float TextMesh::advanceOf(char16_t unit) const { return font->glyph(unit).advance; }

// Measures up to the next unit of 32 or below, so a no-break space stays inside the word. Mark-up
// counts in units but adds no width. Three glyphs of advance 10 with spacing 2 at scale 1 measure
// 34, as the last spacing is taken off.
float TextMesh::measureWord(uint32_t p, uint32_t& units) const {
  units = 0;
  if (!text || !font || text[p] <= kBlank) return 0.0f;
  float width = 0.0f;
  float spacing = static_cast<float>(letterSpacing);
  uint32_t q = p;
  while (text[q] > kBlank) {
    uint32_t markup = markupLength(q);
    if (markup) {
      q += markup;
      continue;
    }
    width += advanceOf(text[q]) * scale + spacing;
    ++q;
  }
  units = q - p;
  if (width > 0.0f) width -= spacing;
  return width;
}

// Finds the end of the line starting at p and its width, without writing anything. verticalStart
// and layout both call it, so the lines counted and the lines laid out agree. Without word wrap
// only a newline or the end of the text stops it.
uint32_t TextMesh::nextLine(uint32_t p, float& width) const {
  width = 0.0f;
  if (!text || !font || text[p] == 0) return p;
  float spacing = static_cast<float>(letterSpacing), box = static_cast<float>(boxWidth);
  // inWord stays true while a word wider than the box is split glyph by glyph, which keeps it from
  // being measured again at each glyph.
  bool inWord = false, visible = false;
  char16_t last = 0;
  uint32_t q = p;
  auto take = [&](float newWidth) {
    width = newWidth, last = text[q], visible = true, ++q;
  };
  while (text[q] != 0) {
    char16_t u = text[q];
    if (u == kNewline) {
      ++q;
      break;
    }
    // Control units below the blank are skipped one at a time and have no width; the newline was
    // handled above.
    uint32_t markup = u < kBlank ? 1 : markupLength(q);
    if (markup) {
      q += markup;
      continue;
    }
    float g = advanceOf(u) * scale;
    if (!wordWrap) {
      take(width + g + spacing);
      continue;
    }
    if (!inWord) {
      uint32_t units = 0;
      float word = measureWord(q, units);
      inWord = word > 0.0f;
      if (inWord && width + word <= box) {  // the whole word fits
        width += word + spacing, last = text[q + units - 1], visible = true;
        q += units;
        inWord = false;
        continue;
      }
      // Only a word that fits a line of its own is moved down. A wider one starts on this line,
      // since moving it would not make it fit.
      if (inWord && word <= box) break;  // it starts the next line
    }
    // A blank, or a word wider than the box taken glyph by glyph. A glyph taken
    // at the edge carries its spacing like any other, as the end of the line
    // takes the last one off.
    if (u == kBlank) inWord = false;
    float grown = width + g;
    // A glyph as wide as the box would fit on no line, so it is taken anyway and ends this one.
    if (g >= box) {
      take(grown + spacing);
      break;
    }
    if (grown >= box) {
      // A blank at the edge is taken here so that it does not open the next line; a glyph of a
      // split word is left for that line.
      if (u == kBlank || !inWord) take(grown + spacing);
      break;
    }
    take(grown + spacing);
  }
  if (q == p) ++q;  // every line takes at least one unit, so layout always advances
  // Drops one trailing blank and then the last spacing, so that right and centre alignment use the
  // visible width. With advances of 10, 10 and 5 for "ab " and spacing 1, the width goes from 28
  // to 22 to 21.
  if (visible) {
    if (last == kBlank || last == kNoBreakSpace) width -= advanceOf(last) * scale + spacing;
    if (width >= spacing) width -= spacing;
  }
  return q;
}

// Top alignment needs no line count and returns early; bottom wins if both flags are set. At scale
// 1, three lines of pitch 20 and cell 18 take 58, so a box of 100 starts at 42 for bottom and 21
// for middle. Text taller than the box gives a negative start, and layoutLine cuts it.
float TextMesh::verticalStart() const {
  bool bottom = (alignment & kAlignBottom) != 0;
  if (!bottom && !(alignment & kAlignMiddle)) return 0.0f;
  uint32_t lines = 0;
  for (uint32_t p = 0; text[p] != 0; ++lines) {
    float width = 0.0f;
    p = nextLine(p, width);
  }
  if (lines == 0) return 0.0f;
  float cell = font->glyphHeight * scale;
  float pitches = static_cast<float>(lines - 1) * static_cast<float>(linePitch);
  float total = std::trunc(pitches * scale + cell);
  float free = static_cast<float>(boxHeight) - total;
  return bottom ? free : 0.5f * free;
}

// Rebuilds the quads only after a setter has marked them stale. The count and bounds are reset
// before the early return, so empty text leaves nothing to draw.
void TextMesh::layout() {
  if (!layoutNeeded) return;
  layoutNeeded = false;
  glyphCount = 0;
  bounds = kEmptyRectangle;
  if (characterCount == 0 || !text || !vertexBuffer || !font) return;
  // One pen serves the whole text, so a colour or slant started on one line carries on to the
  // next. The slant is half the advance of a blank.
  Pen pen = {colour, 0.0f, 0.5f * advanceOf(kBlank) * scale, 0.0f, nullptr, 0};
  pen.out = reinterpret_cast<GlyphVertex*>(vertexBuffer->lock(6 * characterCount));
  // Counted from the window actually locked, so writeGlyph stops at its end.
  pen.room = vertexBuffer->writeBytes / (6 * kStandardVertexStride);
  float y = verticalStart();
  for (uint32_t p = 0; text[p] != 0;) {
    float width = 0.0f;
    uint32_t end = nextLine(p, width);
    y = layoutLine(p, end, width, y, pen);
    p = end;
  }
  vertexBuffer->unlock();
}

// Lays out the units [p, end) at height y; returns the next line's y. A line
// wholly outside the box only follows its mark-up, parsed as everywhere else.
float TextMesh::layoutLine(uint32_t p, uint32_t end, float width, float y, Pen& pen) {
  float cell = font->glyphHeight * scale;
  float boxH = static_cast<float>(boxHeight), boxW = static_cast<float>(boxWidth);
  // The last test also catches a NaN cell and keeps the divisions below from dividing by zero.
  bool outside = y > boxH || y + cell < 0.0f || !(cell > 0.0f);
  float top = y, height = cell, topCut = 0.0f, bottomCut = 0.0f;
  // The cuts are fractions of the cell, used to trim the texture. With a cell of 20, y = -5 leaves
  // height 15 and a top cut of 0.25.
  if (!outside && y < 0.0f) top = 0.0f, height = cell + y, topCut = -y / cell;
  // In a box of height 100, a cell of 20 at y = 90 is 10 over, which leaves height 10 and a bottom
  // cut of 0.5.
  if (!outside && top + height > boxH) {
    float over = top + height - boxH;
    height -= over, bottomCut = over / cell;
  }
  // If several flags are set, left wins over right and right over centre; with none set the line
  // starts at the left.
  if (alignment & kAlignLeft) {
    pen.x = 0.0f;
  } else if (alignment & kAlignRight) {
    pen.x = boxW - width;
  } else if (alignment & kAlignCentre) {
    pen.x = 0.5f * (boxW - width);
  } else {
    pen.x = 0.0f;
  }
  for (uint32_t q = p; q < end; ++q) {
    char16_t unit = text[q];
    if (unit < kBlank) continue;
    uint32_t markup = markupLength(q);
    if (markup) {
      applyMarkup(q, markup, pen);
      // One less than the length, because the loop adds the last unit itself.
      q += markup - 1;
      continue;
    }
    if (!outside) writeGlyph(unit, top, height, topCut, bottomCut, pen);
  }
  return y + static_cast<float>(linePitch);
}

void TextMesh::writeGlyph(char16_t unit, float y, float height, float topCut, float bottomCut,
                          Pen& pen) {
  const Glyph& glyph = font->glyph(unit);
  const TextureAtlas* atlas = font->atlas;
  const TextureAtlasImage* image =
      glyph.image != Glyph::kNoImage && atlas && glyph.image < atlas->imageCount
          ? &atlas->images[glyph.image]
          : nullptr;
  float s = scale, spacing = static_cast<float>(letterSpacing);
  float boxW = static_cast<float>(boxWidth);
  // A glyph without an image still gets a quad, as wide as the fallback advance and with all
  // texture coordinates 0.
  float w = image ? s * static_cast<float>(image->width) : s * font->fallbackAdvance;
  float uLeft = image ? image->uLeft : 0.0f, uRight = image ? image->uRight : 0.0f;
  float vTop = image ? image->vTop : 0.0f, vBottom = image ? image->vBottom : 0.0f;
  float left = pen.x + glyph.xOffset * s;
  float advance = glyph.advance * s + spacing;
  // The pen moves on even when nothing is written, so the glyphs after a clipped one keep their
  // places.
  if (left >= boxW || left + w + pen.slant <= 0.0f || pen.room == 0) {
    pen.x += advance;
    return;
  }
  float x0 = left, visible = w;
  if (left < 0.0f) {
    visible = left + w;
    // Cuts the texture in the same proportion as the quad: a glyph 16 wide at -4 keeps 12, so the
    // left quarter of its texture range goes.
    if (w != 0.0f) uLeft = uRight - (uRight - uLeft) * visible / w;
    x0 = 0.0f;
  }
  // Measured from what the left cut kept and never widening it, so that a glyph
  // cut on both sides, or over the edge only by its slant, keeps its own texels.
  float room = boxW - x0;
  // In a box 100 wide, a glyph 16 wide at 90 keeps 10 and so 10/16 of its texture range.
  if (x0 + visible + pen.slant > boxW && room < visible) {
    if (visible != 0.0f) uRight = uLeft + (uRight - uLeft) * room / visible;
    visible = room;
  }
  if (topCut > 0.0f) vTop = vTop + (vBottom - vTop) * topCut;
  if (bottomCut > 0.0f) vBottom = vBottom - (vBottom - vTop) * bottomCut;
  // The slant moves only the top corners. Rounding down puts every corner on a whole pixel.
  float topLeft = std::floor(x0 + pen.slant), topRight = std::floor(x0 + visible + pen.slant);
  float bottomLeft = std::floor(x0), bottomRight = std::floor(x0 + visible);
  float yTop = std::floor(y), yBottom = std::floor(y + height);
  uint32_t c = pen.colour.value;
  const GlyphVertex tl = {topLeft, yTop, 0, c, uLeft, vTop};
  const GlyphVertex tr = {topRight, yTop, 0, c, uRight, vTop};
  const GlyphVertex bl = {bottomLeft, yBottom, 0, c, uLeft, vBottom};
  const GlyphVertex br = {bottomRight, yBottom, 0, c, uRight, vBottom};
  GlyphVertex* out = pen.out + 6 * glyphCount;
  // Two triangles that share the diagonal from top right to bottom left, both clockwise on the
  // screen. The order matters, because setTextStates culls counter-clockwise faces.
  out[0] = tl, out[1] = tr, out[2] = bl, out[3] = tr, out[4] = br, out[5] = bl;
  // Top right and bottom left are enough, as the slant moves the top edge to the right. drawString
  // sizes its backdrop from these bounds.
  include(bounds, truncated(x0 + visible + pen.slant), truncated(y));
  include(bounds, truncated(x0), truncated(y + height));
  // Advances only for written glyphs, so the quads stay packed from the start of the buffer.
  ++glyphCount;
  --pen.room;
  pen.x += advance;
}

}  // namespace kavrion::video
