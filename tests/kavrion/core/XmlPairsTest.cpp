/*
 * Checks how the text of one XML attribute is read as a pair of integers or floats. Each text goes
 * into a fresh pugixml document and through both parsers, since the same text can give different
 * pairs. A missing attribute must read as zeros.
 */
#include "kavrion/core/XmlPairs.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kavrion {
namespace {

struct PairCase {
  const char* value;
  int32_t x, y;
  float fx, fy;
};

TEST(XmlPairsTest, ReadsTwoNumbersWithStrtolAndStrtod) {
  // A number out of range is clamped and the second is still read. In "1e2 -0.5" the integer read
  // takes 1 and stops at the 'e', so y is 0, while the float read takes 100.
  const PairCase cases[] = {
      {"12 -4", 12, -4, 12.0f, -4.0f},
      {"  3   5", 3, 5, 3.0f, 5.0f},
      {"7", 7, 0, 7.0f, 0.0f},
      {"", 0, 0, 0.0f, 0.0f},
      {"abc 5", 0, 0, 0.0f, 0.0f},     // the second read starts where the first stopped
      {"1.5 2.25", 1, 0, 1.5f, 2.25f}, // the integer read stops at the '.'
      {"3,4", 3, 0, 3.0f, 0.0f},
      {"1e2 -0.5", 1, 0, 100.0f, -0.5f},
      {"99999999999 1", INT32_MAX, 1, 99999999999.0f, 1.0f},
      {"-99999999999 1", INT32_MIN, 1, -99999999999.0f, 1.0f},
  };
  for (const PairCase& c : cases) {
    pugi::xml_document doc;
    pugi::xml_attribute attribute = doc.append_child("node").append_attribute("pos");
    attribute.set_value(c.value);
    Point p = xml::parseIntPair(attribute);
    EXPECT_EQ(p.x, c.x) << c.value;
    EXPECT_EQ(p.y, c.y) << c.value;
    Vector2 v = xml::parseFloatPair(attribute);
    EXPECT_FLOAT_EQ(v.x, c.fx) << c.value;
    EXPECT_FLOAT_EQ(v.y, c.fy) << c.value;
  }
}

TEST(XmlPairsTest, MissingAttributeGivesZeros) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<node size=\"4 5\"/>"));
  pugi::xml_attribute missing = doc.child("node").attribute("pos");
  // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(xml::parseIntPair(missing), (Point{0, 0}));
  Vector2 v = xml::parseFloatPair(missing);
  EXPECT_EQ(v.x, 0.0f);
  EXPECT_EQ(v.y, 0.0f);
  EXPECT_EQ(xml::parseIntPair(doc.child("node").attribute("size")), (Point{4, 5}));
}

}  // namespace
}  // namespace kavrion
