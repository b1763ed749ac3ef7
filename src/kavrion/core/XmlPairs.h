#pragma once
// Number pairs from XML attribute values such as "12 -4" or "0.5 1.25": two reads,
// the second starting where the first stopped. A missing attribute or a missing
// number reads as 0.
#include <pugixml.hpp>

#include "kavrion/core/Geometry.h"

namespace kavrion::xml {

Point parseIntPair(const pugi::xml_attribute& attribute);
Vector2 parseFloatPair(const pugi::xml_attribute& attribute);

}  // namespace kavrion::xml
