// kavrion::video::Object2D: the virtual destructor's one definition.
#include "kavrion/video/render2d/Object2D.h"

namespace kavrion::video {

Object2D::~Object2D() = default;

}  // namespace kavrion::video
