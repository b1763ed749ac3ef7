#pragma once
// Engine values to GL values for the OpenGL drivers. The rung-dependent tables are
// filled by the chosen driver's init; the fixed ones are functions. A value
// outside its enumeration maps to the table's first entry.
#include <cstdint>

#include "kavrion/video/VideoTypes.h"
#include "kavrion/video/opengl/GLFunctions.h"

namespace kavrion::video {

// How glTexImage2D stores one engine format.
struct GLFormat {
  GLint internal;
  GLenum format;
  GLenum type;  // for the compressed formats their internal format again, as a marker
};

struct GLTables {
  GLint wrapModes[kAddressModeCount];
  GLint stageOperations[kStageOperationCount];
  GLint stageArguments[kStageArgumentCount];
  GLenum blendOperations[kBlendOperationCount];
  GLFormat formats[kPixelFormatCount];
};

extern GLTables glTables;

GLenum glFillMode(uint32_t mode);
GLenum glBlendFactor(uint32_t factor);
GLenum glCompareFunction(uint32_t function);
GLenum glPrimitiveType(uint32_t type);
// The colour or alpha scale of a stage operation: 2 for the doubling ones, 4 for
// modulate x 4, else 1.
GLfloat glStageScale(uint32_t operation);
GLint glWrapMode(uint32_t mode);
GLint glStageOperation(uint32_t operation);
GLint glStageArgument(uint32_t argument);

// The engine format a table row stores, or A8R8G8B8 when it matches no rule.
uint32_t substituteOf(const GLFormat& row);
// The formats' table rows at each rung (1.3 and 1.4 share theirs).
void fillFormats11();
void fillFormats12();
void fillFormats13();

}  // namespace kavrion::video
