#include "orvu/objects/GameLevelObject.h"

namespace orvu {

GameLevelObject* GameLevelObject::createFromXml(const pugi::xml_node& node) {
  // Buildings, ghost spawn places and totems come with their classes; until
  // then their elements make nothing, as unknown elements do.
  (void)node;
  return nullptr;
}

}  // namespace orvu
