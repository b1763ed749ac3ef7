// The arable, the oil grove and the quarry read from their construction elements.
#include "orvu/objects/LevelSelfWorkedConstruction.h"

namespace orvu {

LevelArable* LevelArable::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelArable>(node);
}

LevelOilGrove* LevelOilGrove::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelOilGrove>(node);
}

LevelQuarry* LevelQuarry::createFromXml(const pugi::xml_node& node) {
  return createWithSubstate<LevelQuarry>(node);
}

}  // namespace orvu
