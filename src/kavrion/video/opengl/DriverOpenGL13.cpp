// The OpenGL 1.3 driver.
#include "kavrion/video/opengl/DriverOpenGL13.h"

#include <algorithm>
#include <cstring>

#include "kavrion/video/VertexBuffer.h"
#include "kavrion/video/opengl/GLContext.h"
#include "kavrion/video/opengl/GLTables.h"
#include "kavrion/video/opengl/TextureOpenGL.h"

namespace kavrion::video {

namespace {

// Drives the texture units through GL's combiner environment. Work on one unit goes through
// selectTextureUnit first, which remembers the active unit in activeUnit_, while unitTexturingOn_
// mirrors whether 2D texturing is enabled per unit; both spare repeated GL calls.
// applyDefaultStates brings the units to a known state and resets both records, so they agree with
// GL from then on. init and the init overrides fill glTables, which setTextureStage reads through
// the glStage functions, so the tables have to be filled before stages are set.
GLint integer(GLenum name) {
  GLint value = 0;
  gl.glGetIntegerv(name, &value);
  return value;
}

void textureEnv(GLenum name, GLint value) { gl.glTexEnvi(GL_TEXTURE_ENV, name, value); }

}  // namespace

DriverOpenGL13::DriverOpenGL13() {
  static const struct {
    const char* name;
    const char* message;
  } kRequired[] = {
      {"GL_ARB_texture_compression", "Can't create OpenGL 1.3 driver. No support ARB_texture_compression extension"},
      {"GL_ARB_multitexture", "Can't create OpenGL 1.3 driver. No support ARB_multitexture extension"},
      {"GL_ARB_texture_env_add", "Can't create OpenGL 1.3 driver. No support ARB_texture_env_add extension"},
      {"GL_ARB_texture_env_combine", "Can't create OpenGL 1.3 driver. No support ARB_texture_env_combine extension"},
      {"GL_ARB_texture_border_clamp", "Can't create OpenGL 1.3 driver. No support ARB_texture_border_clamp extension"},
      {"GL_EXT_texture_compression_s3tc",
       "Can't create OpenGL 1.3 driver. No support EXT_texture_compression_s3tc extension"},
  };
  // With several extensions missing, the text of the one furthest down the table remains.
  for (const auto& required : kRequired) require(required.name, nullptr, required.message);
}

bool DriverOpenGL13::init(const Settings& settings) {
  DriverOpenGL12::init(settings);
  // The position is the engine's stage argument number, so the order must follow that enumeration.
  // Several arguments share one GL source: entries 2 and 3 both read the unit's texture.
  static const GLint kArguments[kStageArgumentCount] = {GL_PRIMARY_COLOR_ARB, GL_PREVIOUS_ARB, GL_TEXTURE,
                                                         GL_TEXTURE,           GL_PRIMARY_COLOR_ARB,
                                                         GL_PREVIOUS_ARB,      GL_CONSTANT_ARB};
  std::memcpy(glTables.stageArguments, kArguments, sizeof kArguments);
  return true;
}

void DriverOpenGL13::selectTextureUnit(uint32_t stage) {
  // The record is trusted here, so code that calls glActiveTextureARB directly must also update
  // activeUnit_, as applyDefaultStates does.
  if (stage == activeUnit_ || !gl.glActiveTextureARB) return;
  gl.glActiveTextureARB(GL_TEXTURE0_ARB + stage);
  activeUnit_ = stage;
}

void DriverOpenGL13::setTransform(TransformKind kind, const Matrix4& matrix) {
  if (kind < kTransformTexture0 || kind > kTransformTexture3) {
    DriverOpenGL12::setTransform(kind, matrix);
    return;
  }
  // The subtraction turns the kind into a unit number and relies on the four texture kinds being
  // consecutive: kTransformTexture2 selects unit 2.
  selectTextureUnit(kind - kTransformTexture0);
  // GL_TEXTURE stays the matrix mode afterwards, so code that loads another matrix has to choose
  // its own mode first.
  gl.glMatrixMode(GL_TEXTURE);
  gl.glLoadMatrixf(matrix.m);
}

void DriverOpenGL13::resetTransform(TransformKind kind) {
  if (kind < kTransformTexture0 || kind > kTransformTexture3) {
    DriverOpenGL12::resetTransform(kind);
    return;
  }
  selectTextureUnit(kind - kTransformTexture0);
  gl.glMatrixMode(GL_TEXTURE);
  gl.glLoadIdentity();
}

void DriverOpenGL13::setTextureStage(uint32_t stage, const TextureStageState& s) {
  // The stage indexes unitTexturingOn_ below, so a larger number must not get past this line.
  if (stage >= kMaxTextureStages) return;
  selectTextureUnit(stage);
  // Only texturing is switched off. The unit keeps its old combiner settings, which are all
  // written again when the stage is next enabled.
  if (s.colourOperation == kStageDisable) {
    if (unitTexturingOn_[stage]) gl.glDisable(GL_TEXTURE_2D);
    unitTexturingOn_[stage] = false;
    return;
  }
  if (!unitTexturingOn_[stage]) gl.glEnable(GL_TEXTURE_2D);
  unitTexturingOn_[stage] = true;
  textureEnv(GL_COMBINE_RGB_ARB, glStageOperation(s.colourOperation));
  textureEnv(GL_COMBINE_ALPHA_ARB, glStageOperation(s.alphaOperation));
  textureEnv(GL_SOURCE0_RGB_ARB, glStageArgument(s.colourArgument1));
  textureEnv(GL_SOURCE0_ALPHA_ARB, glStageArgument(s.alphaArgument1));
  textureEnv(GL_SOURCE1_RGB_ARB, glStageArgument(s.colourArgument2));
  textureEnv(GL_SOURCE1_ALPHA_ARB, glStageArgument(s.alphaArgument2));
  // Argument 0 goes to the third source, which GL_INTERPOLATE_ARB takes as the weight: argument 1
  // times the weight plus argument 2 times the rest. With 0.8, 0.4 and a weight of 0.25 that gives
  // 0.2 + 0.3 = 0.5.
  textureEnv(GL_SOURCE2_RGB_ARB, glStageArgument(s.colourArgument0));
  textureEnv(GL_SOURCE2_ALPHA_ARB, glStageArgument(s.alphaArgument0));
  // The 2x and 4x operations differ from the plain ones only in this scale: kStageAddSigned2x
  // sends GL_ADD_SIGNED_ARB with 2.0. It is sent for the other operations too, as 1.0, or the
  // scale of an earlier operation would stay in the unit.
  gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, glStageScale(s.colourOperation));
  gl.glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, glStageScale(s.alphaOperation));
}

void DriverOpenGL13::applyDefaultStates() {
  applyDefaults12();
  if (!gl.glActiveTextureARB) return;
  GLint units = integer(GL_MAX_TEXTURE_UNITS_ARB);
  for (GLint unit = 0; unit < units; ++unit) {
    gl.glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    gl.glEnable(GL_TEXTURE_2D);
    gl.glMatrixMode(GL_TEXTURE);
    gl.glLoadIdentity();
    // The GL_COMBINE settings take effect only in this mode. setTextureStage does not set it
    // again, nor the operands below, so it depends on this loop having run.
    textureEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    textureEnv(GL_COMBINE_RGB_ARB, GL_REPLACE);
    textureEnv(GL_COMBINE_ALPHA_ARB, GL_REPLACE);
    for (GLenum operand : {GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB}) {
      textureEnv(operand, GL_SRC_COLOR);
    }
    for (GLenum operand : {GL_OPERAND0_ALPHA_ARB, GL_OPERAND1_ALPHA_ARB, GL_OPERAND2_ALPHA_ARB}) {
      textureEnv(operand, GL_SRC_ALPHA);
    }
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1.0f);
    gl.glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
  }
  for (GLint unit = 0; unit < units; ++unit) {
    gl.glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    gl.glDisable(GL_TEXTURE_2D);
    // Units beyond the array share its last entry: with four stages, unit 7 writes entry 3. Each
    // write is false, so sharing does not disturb the record.
    unitTexturingOn_[std::min<GLint>(unit, kMaxTextureStages - 1)] = false;
  }
  // The loops above bypass selectTextureUnit, so the active unit and its record are brought back
  // together by hand.
  gl.glActiveTextureARB(GL_TEXTURE0_ARB);
  activeUnit_ = 0;
}

void DriverOpenGL13::setTexture(uint32_t stage, Texture* texture) {
  if (stage >= kMaxTextureStages) return;
  selectTextureUnit(stage);
  bindTexture(stage, texture);
}

void DriverOpenGL13::readCaps() {
  DriverOpenGL12::readCaps();
  // Keeps the count between 1 and kMaxTextureStages: 8 units with a limit of 4 give 4. A failed
  // query leaves 0 in integer and so gives 1.
  caps_->textureStages = static_cast<uint32_t>(
      std::min<GLint>(std::max<GLint>(integer(GL_MAX_TEXTURE_UNITS_ARB), 1), kMaxTextureStages));
}

void DriverOpenGL13::initWrapModes() {
  // This calls the 1.1 version directly, past the 1.2 one, so the edge clamp entry has to be set
  // again here.
  DriverOpenGL11::initWrapModes();
  glTables.wrapModes[kAddressClamp] = GL_CLAMP_TO_EDGE;
  glTables.wrapModes[kAddressBorder] = GL_CLAMP_TO_BORDER;
}

void DriverOpenGL13::initStageOperations() {
  GLint* operations = glTables.stageOperations;
  // Operations not listed below modulate, among them kStageModulate2x and kStageModulate4x, whose
  // factor comes from glStageScale.
  std::fill(operations, operations + kStageOperationCount, GL_MODULATE);
  operations[kStageSelectArgument1] = GL_REPLACE;
  operations[kStageAdd] = GL_ADD;
  operations[kStageAddSigned] = operations[kStageAddSigned2x] = GL_ADD_SIGNED_ARB;
  operations[kStageSubtract] = GL_SUBTRACT_ARB;
  operations[kStageAddSmooth] = GL_ADD;
  operations[kStageBlendFactorAlpha] = GL_DECAL;
  operations[kStageLerp] = GL_INTERPOLATE_ARB;
}

void DriverOpenGL13::initFormats() { fillFormats13(); }

TextureOpenGL* DriverOpenGL13::createTexture(Texture* texture) {
  return prepareTexture(new TextureOpenGL13(texture));
}

bool DriverOpenGL13::needsImmediate(uint32_t flags) const {
  // Vertices with a diffuse colour or at least two coordinate sets are not drawn from client
  // arrays; the inherited drawIndexedRange asks this before it chooses its path.
  return (flags & kVertexDiffuse) != 0 || texCoordSets(flags) >= 2;
}

void DriverOpenGL13::sendTexCoords(const uint8_t* vertex, uint32_t flags, const uint32_t* offsets) {
  uint32_t sets = texCoordSets(flags);
  if (!gl.glMultiTexCoord2fvARB) {
    DriverOpenGL12::sendTexCoords(vertex, flags, offsets);
    return;
  }
  for (uint32_t set = 0; set < sets; ++set) {
    // The offsets of the coordinate sets start at slot 5, so set 1 is read at offsets[6] and sent
    // to unit 1.
    gl.glMultiTexCoord2fvARB(GL_TEXTURE0_ARB + set,
                             reinterpret_cast<const GLfloat*>(vertex + offsets[5 + set]));
  }
}

}  // namespace kavrion::video
