// The OpenGL drivers' value tables.
#include "kavrion/video/opengl/GLTables.h"

namespace kavrion::video {

// Translates the engine's enumerations into GL values. Translations that are the same for all
// drivers sit in constant tables inside their functions, while those that depend on the driver
// level are kept in glTables and must be filled by the driver before they are read. The format
// tables build on each other, from fillFormats11 to fillFormats13, and substituteOf leads back
// from a format row to an engine format.
GLTables glTables;

namespace {

template <typename T, uint32_t N>
T pick(const T (&table)[N], uint32_t index) {
  // An index beyond the table takes entry 0 instead of reading past the end: glFillMode(9) gives
  // GL_POINT when there are three modes.
  return table[index < N ? index : 0];
}

constexpr GLFormat kPlainRGBA = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};

}  // namespace

GLenum glFillMode(uint32_t mode) {
  static const GLenum kModes[kFillModeCount] = {GL_POINT, GL_LINE, GL_FILL};
  return pick(kModes, mode);
}

GLenum glBlendFactor(uint32_t factor) {
  static const GLenum kFactors[kBlendFactorCount] = {
      GL_ZERO,      GL_ONE,           GL_SRC_COLOR,          GL_ONE_MINUS_SRC_COLOR,
      GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA,    GL_ONE_MINUS_DST_ALPHA,
      GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE};
  return pick(kFactors, factor);
}

GLenum glCompareFunction(uint32_t function) {
  // Entry 0 is also the fallback, so an unknown function becomes GL_NEVER and its test passes
  // nothing.
  static const GLenum kFunctions[kCompareFunctionCount] = {
      GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return pick(kFunctions, function);
}

GLenum glPrimitiveType(uint32_t type) {
  static const GLenum kTypes[kPrimitiveTypeCount] = {GL_POINTS,    GL_LINES,          GL_LINE_STRIP,
                                                     GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  return pick(kTypes, type);
}

GLfloat glStageScale(uint32_t operation) {
  // These operations share their GL operation with the unscaled ones, so the factor has to be sent
  // separately as the combiner's scale.
  if (operation == kStageModulate2x || operation == kStageAddSigned2x) return 2.0f;
  if (operation == kStageModulate4x) return 4.0f;
  return 1.0f;
}

GLint glWrapMode(uint32_t mode) { return pick(glTables.wrapModes, mode); }
GLint glStageOperation(uint32_t operation) { return pick(glTables.stageOperations, operation); }
GLint glStageArgument(uint32_t argument) { return pick(glTables.stageArguments, argument); }

// All three values are compared, because the internal format alone does not decide: GL_RGBA8 with
// GL_BGRA is kFormatA8R8G8B8 or kFormatA4R4G4B4 depending on the type. After fillFormats11 the row
// of kFormatA4R4G4B4 is the plain RGBA one, so its substitute is kFormatA8R8G8B8.
uint32_t substituteOf(const GLFormat& row) {
  if (row.internal == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT && row.format == GL_BGRA &&
      row.type == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT) {
    return kFormatS3TC1;
  }
  if (row.internal == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT && row.format == GL_BGRA &&
      row.type == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT) {
    return kFormatS3TC5;
  }
  if (row.internal == GL_RGBA8 && row.format == GL_BGRA) {
    if (row.type == GL_UNSIGNED_INT_8_8_8_8_REV) return kFormatA8R8G8B8;
    if (row.type == GL_UNSIGNED_SHORT_4_4_4_4_REV) return kFormatA4R4G4B4;
  }
  if (row.internal == GL_RGB8 && row.format == GL_BGRA && row.type == GL_UNSIGNED_INT_8_8_8_8_REV) {
    return kFormatX8R8G8B8;
  }
  // R5G6B5 goes up as RGB with the plain packed type: GL refuses BGRA with it.
  if (row.internal == GL_RGB8 && row.format == GL_RGB && row.type == GL_UNSIGNED_SHORT_5_6_5) {
    return kFormatR5G6B5;
  }
  if (row.type == GL_UNSIGNED_BYTE) {
    if (row.internal == GL_RGBA8 && row.format == GL_RGBA) return kFormatA8R8G8B8;
    if (row.internal == GL_RGB8 && row.format == GL_RGBA) return kFormatX8R8G8B8;
    if (row.internal == GL_ALPHA8 && row.format == GL_ALPHA) return kFormatA8;
  }
  return kFormatA8R8G8B8;
}

void fillFormats11() {
  // Formats without a row of their own fall back to plain 32-bit RGBA.
  for (GLFormat& row : glTables.formats) row = kPlainRGBA;
  glTables.formats[kFormatX8R8G8B8] = {GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE};
  glTables.formats[kFormatA8] = {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
}

void fillFormats12() {
  // Has to come first, since it overwrites the whole table.
  fillFormats11();
  // With this type the first component, blue, sits in the lowest byte and alpha in the highest, so
  // a pixel 0x80FF0000 is read as half-transparent red without conversion.
  glTables.formats[kFormatA8R8G8B8] = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
  glTables.formats[kFormatX8R8G8B8] = {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
  glTables.formats[kFormatA4R4G4B4] = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
  glTables.formats[kFormatR5G6B5] = {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
}

void fillFormats13() {
  fillFormats12();
  // Compressed data has no GL pixel type, so the type field repeats the compressed format;
  // substituteOf looks for exactly this combination.
  glTables.formats[kFormatS3TC1] = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_BGRA,
                                    GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
  glTables.formats[kFormatS3TC5] = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_BGRA,
                                    GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
}

}  // namespace kavrion::video
