#pragma once
// The rows of the game's object type tables, which orvu::GameData reads once from
// the data package and keeps for the whole run (pointers to rows stay valid): the
// resource kinds, the head that every object type row begins with, one picture
// state of an object, and the types whose pictures come in numbered subtypes
// (obstacles, exchangers, decorations) with their action points and actions.
#include <cstdint>
#include <memory>
#include <vector>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Geometry.h"
#include "kavrion/core/Polygon.h"
#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/ActionPoint.h"

namespace orvu {

// Type names: at most 31 bytes. A longer name in a data file is reported and
// left empty, and an empty name is never found.
using TypeName = kavrion::FixedString<32>;

// A resource kind is the row's position in the table (the first row is kind 0).
struct ResourceType {
  TypeName name;
};

struct ObjectTypeDescriptor {
  TypeName name;
  int32_t width = 0;  // footprint in cells, 0..64
  int32_t height = 0;
  kavrion::String sprite;  // atlas paths, "/" separated; empty when none
  kavrion::String shadow;
  kavrion::String ground;
  kavrion::Point progressPoint;  // interface points over the object
  kavrion::Point livesPoint;
  kavrion::Point centralPoint;
};

struct ObjectFrame {
  uint32_t spriteFrame = 0;
  uint32_t shadowFrame = 0;
  uint32_t groundFrame = 0;
  kavrion::Point boundShift;  // read only together with a polygon
  // A valid outline (three points or more) at the game's scale, or none.
  std::unique_ptr<kavrion::Polygon> boundPolygon;
};

// One frame per subtype, numbered from 0 in file order.
struct SubtypedObjectType {
  // Null for a subtype outside 0 .. subtypeCount() - 1.
  const ObjectFrame* subtypeFrame(int32_t subtype) const;
  uint32_t subtypeCount() const { return static_cast<uint32_t>(subtypeFrames.size()); }

  ObjectTypeDescriptor descriptor;
  std::vector<ObjectFrame> subtypeFrames;
};

struct ObstacleType : SubtypedObjectType {
  uint32_t steps = 1;  // clearing steps, one default action each
};

struct ExchangerType : SubtypedObjectType {};

struct DecorationType : SubtypedObjectType {};

// The action points of one subtype of an obstacle or exchanger type; subtype -1
// holds the type's default list.
struct SubtypeActionPoints {
  TypeName name;
  int32_t subtype = -1;
  std::vector<kavrion::game::strategy::ActionPoint> points;
};

// One action of an obstacle or exchanger type, in file order.
struct TypeAction {
  TypeName name;
  uint32_t action = 0;  // action bit; 0 for a name that is no action
  kavrion::game::strategy::ActionCost cost;
};

}  // namespace orvu
