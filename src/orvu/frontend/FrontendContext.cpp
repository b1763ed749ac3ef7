// The process's record of the front end's singletons.
#include "orvu/frontend/FrontendContext.h"

namespace orvu {

FrontendContext& frontendContext() {
  static FrontendContext context;
  return context;
}

}  // namespace orvu
