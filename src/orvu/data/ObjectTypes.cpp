// orvu::SubtypedObjectType: subtype frames by number.
#include "orvu/data/ObjectTypes.h"

namespace orvu {

const ObjectFrame* SubtypedObjectType::subtypeFrame(int32_t subtype) const {
  if (subtype < 0 || static_cast<uint32_t>(subtype) >= subtypeCount()) return nullptr;
  return &subtypeFrames[static_cast<uint32_t>(subtype)];
}

}  // namespace orvu
