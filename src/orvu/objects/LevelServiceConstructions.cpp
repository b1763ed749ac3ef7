// The temple and the ghost-zapping statue: makers and element readers.
#include "orvu/objects/LevelServiceConstructions.h"

#include "orvu/objects/ObjectSprites.h"

namespace orvu {

using kavrion::Point;

LevelTemple::LevelTemple(const char* type, uint32_t grade, bool destroyed, const Point& at)
    : LevelConstruction(type, grade, destroyed, 0, at) {}

LevelTemple* LevelTemple::createFromXml(const pugi::xml_node& node) {
  return createPlain<LevelTemple>(node);
}

LevelOrvu* LevelOrvu::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelOrvu>(node);
}

}  // namespace orvu
