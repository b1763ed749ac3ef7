// The temple: its maker and element reader.
#include "orvu/objects/LevelServiceConstructions.h"

#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

LevelTemple::LevelTemple(const char* type, uint32_t grade, bool destroyed, const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelTemple* LevelTemple::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelTemple>(node);
}

}  // namespace orvu
