// The two 2D renderers the facade chooses between. Until the renderers exist both
// answer null, which makes video::init fail after the driver has started.
#include "kavrion/video/IRender2D.h"

namespace kavrion::video {

IRender2D* makeRender2D() { return nullptr; }
IRender2D* makeRender2DFFP() { return nullptr; }

}  // namespace kavrion::video
