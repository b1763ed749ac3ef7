// The two 2D renderers the facade chooses between by the driver's shader versions.
#include "kavrion/video/render2d/Render2D.h"
#include "kavrion/video/render2d/Render2DFFP.h"

namespace kavrion::video {

IRender2D* makeRender2D() { return new Render2D(); }
IRender2D* makeRender2DFFP() { return new Render2DFFP(); }

}  // namespace kavrion::video
