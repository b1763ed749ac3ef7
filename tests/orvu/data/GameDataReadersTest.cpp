// The element readers that all data files share, over the demo resource table:
// resource amounts and kinds, action costs, outlines, typed values, and writing
// amounts back.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvu/data/DataValues.h"
#include "support/GameDataTestSupport.h"

namespace orvu::test {
namespace {

using kavrion::Point;
using kavrion::game::strategy::ActionCost;
using kavrion::game::strategy::Resource;
using kavrion::game::strategy::ResourceList;

// The first element of an XML text.
class Element {
 public:
  // A failed parse is only an EXPECT, since the fatal ASSERT macros can't be used in a
  // constructor. The text of the XML is added to the message.
  explicit Element(const char* xml) { EXPECT_TRUE(document_.load_string(xml)) << xml; }
  // The node points into the document this object owns, so the Element must outlive every node
  // taken from it.
  pugi::xml_node node() const { return document_.first_child(); }

 private:
  pugi::xml_document document_;
};

// The log is cleared after the load, so each test sees only the messages its own reads cause; one
// test counts them exactly.
class GameDataReadersTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    putDemoData();
    ASSERT_TRUE(GameData::load()) << log();
    loggedLines().clear();
  }
};

// Flattens the list into pairs, so that one comparison covers kinds, amounts and order and a
// failure prints them.
std::vector<std::pair<int32_t, int32_t>> entries(const ResourceList& list) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const Resource& r : list.entries) out.emplace_back(r.kind, r.amount);
  return out;
}

// The list starts with an entry of kind 7 that none of the cases expects: a read replaces the
// contents and doesn't add to them. Amounts may be hexadecimal (0x10 is 16) or negative, but a
// zero is dropped.
TEST_F(GameDataReadersTest, ResourceAmountsKeepNonZeroKindsInKindOrder) {
  struct Case {
    const char* xml;
    std::vector<std::pair<int32_t, int32_t>> expected;
  } cases[] = {
      {"<cost wood='5' rocks='0x10' food='0'/>", {{1, 5}, {2, 16}}},
      {"<cost mana='-3' food='2'/>", {{0, 2}, {5, -3}}},  // attribute order does not matter
      {"<cost/>", {}},
      {"<cost Wood='5'/>", {}},  // names are case-sensitive
      {"<cost wood='1' wood='2'/>", {{1, 1}}},  // a repeated attribute: the first counts
  };
  for (const Case& c : cases) {
    Element element(c.xml);
    ResourceList list{{7, 1}};
    GameData::readResourceAmounts(element.node(), list);
    EXPECT_EQ(entries(list), c.expected) << c.xml;
  }
  // A missing element also empties the list, so a caller never keeps amounts from an earlier read.
  ResourceList list{{7, 1}};
  GameData::readResourceAmounts(pugi::xml_node(), list);
  EXPECT_TRUE(list.entries.empty());
}

// A repeated resource name is reported; both kinds read the attribute, and the
// name stands for the first.
TEST_F(GameDataTest, RepeatedResourceNamesKeepBothKinds) {
  // This changes the table before it is loaded, which is why the test uses the base fixture. The
  // six replaced characters are "clay" with its quotes. Kind 3 now also has the name "wood", so
  // wood='5' gives 5 to kinds 1 and 3, while resourceKind answers 1.
  std::string resources = demoFile("resources.xml");
  resources.replace(resources.find("\"clay\""), 6, "\"wood\"");
  loadWith("resources.xml", resources);
  EXPECT_TRUE(logged("resources.xml:7: <resource> resource 'wood' repeats an earlier name"))
      << log();
  EXPECT_EQ(GameData::resourceKind("wood"), 1);
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<cost rocks='2' wood='5'/>"));
  ResourceList list;
  GameData::readResourceAmounts(document.first_child(), list);
  EXPECT_EQ(entries(list), (std::vector<std::pair<int32_t, int32_t>>{{1, 5}, {2, 2}, {3, 5}}));
}

// Food is kind 0, and 0 is also the answer for null, for an unknown name and for a name in the
// wrong case. A caller can't tell these apart by the result. The valid indices run from 0 to 63,
// and resourceAt gives null outside them.
TEST_F(GameDataReadersTest, ResourceKindIsTheFirstExactNameOrZero) {
  EXPECT_EQ(GameData::resourceKind(nullptr), 0);
  EXPECT_EQ(GameData::resourceKind("unknown"), 0);
  EXPECT_EQ(GameData::resourceKind("food"), 0);
  EXPECT_EQ(GameData::resourceKind("wood"), 1);
  EXPECT_EQ(GameData::resourceKind("Wood"), 0);
  EXPECT_EQ(GameData::resourceKind("mana"), 5);
  EXPECT_EQ(GameData::resourceCount(), GameData::kResourceKinds);
  ASSERT_NE(GameData::resourceAt(63), nullptr);
  EXPECT_EQ(GameData::resourceKind("heart_stone"), 63) << "the last quest item";
  EXPECT_EQ(GameData::resourceAt(64), nullptr);
  EXPECT_EQ(GameData::resourceAt(-1), nullptr);
}

// Speed is 1 / (time * units), so time 4 with 2 units gives 1 / 8 = 0.125. A missing or near-zero
// time counts as 1, which avoids a division by zero: 1e-8 with 4 units gives 1 / 4.
TEST_F(GameDataReadersTest, ActionCostSpeedIsOneOverTimeAndUnits) {
  struct Case {
    const char* xml;
    float speed;
    int32_t workers;
  } cases[] = {
      {"<a/>", 1.0f, 1},
      {"<a time='4' units='2'/>", 0.125f, 2},
      {"<a time='0'/>", 1.0f, 1},
      {"<a time='1e-8' units='4'/>", 0.25f, 4},  // near 0 counts as 0
      {"<a time='0.5'/>", 2.0f, 1},
  };
  for (const Case& c : cases) {
    Element element(c.xml);
    ActionCost cost;
    EXPECT_TRUE(GameData::readActionCost(element.node(), cost));
    EXPECT_FLOAT_EQ(cost.speed, c.speed) << c.xml;
    EXPECT_EQ(cost.workers, c.workers) << c.xml;
  }
  // Only the first <drop> child is read; the 9 food of the second is ignored.
  Element element("<a time='2'><cost wood='3'/><drop food='4'/><drop food='9'/></a>");
  ActionCost cost;
  GameData::readActionCost(element.node(), cost);
  EXPECT_EQ(entries(cost.cost), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
  EXPECT_EQ(entries(cost.drop), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}}));

  // A missing element returns false and leaves the cost as it was, whereas readResourceAmounts
  // clears its list in that case.
  ActionCost untouched;
  untouched.speed = 7.0f;
  EXPECT_FALSE(GameData::readActionCost(pugi::xml_node(), untouched));
  EXPECT_EQ(untouched.speed, 7.0f);
}

// Each coordinate is halved with the fraction cut off: 31 becomes 15, and -7 becomes -3, not -4.
// Any white space separates the numbers. Reading ends at the first text that is no number, and a
// point that has only its x by then gets y 0: "30 x" becomes (15, 0), and the 30 30 after it is
// not read.
TEST_F(GameDataReadersTest, OutlinesAreHalvedTowardZero) {
  struct Case {
    const char* text;
    std::vector<Point> points;
  } cases[] = {
      {"10 10 30 10 30 31", {{5, 5}, {15, 5}, {15, 15}}},
      {"-7 -7 7 -7 0 9", {{-3, -3}, {3, -3}, {0, 4}}},
      {"  10\t10\n30 10 30 30  ", {{5, 5}, {15, 5}, {15, 15}}},
      {"10 10 30 10 30", {{5, 5}, {15, 5}, {15, 0}}},  // a missing last y reads as 0
      {"10 10 30 x 30 30", {{5, 5}, {15, 0}}},         // read up to the text that is no number
      {"", {}},
  };
  for (const Case& c : cases) {
    kavrion::Polygon polygon;
    GameData::readBoundPolygon(pugi::xml_node(), c.text, polygon);
    EXPECT_EQ(polygon.getPoints(), c.points) << c.text;
  }
}

// Unlike the outline's points, the shift is not halved: 2 -6 stays (2, -6). Frame indices may be
// hexadecimal, and a missing one is 0.
TEST_F(GameDataReadersTest, AFrameKeepsOnlyAValidOutlineWithItsShift) {
  Element valid("<f spriteframeindex='3' shadowframeindex='0x4' bound_polygon='0 0 20 0 20 20' "
                "bound_shift='2 -6'/>");
  ObjectFrame frame;
  GameData::readObjectFrame(valid.node(), frame);
  EXPECT_EQ(frame.spriteFrame, 3u);
  EXPECT_EQ(frame.shadowFrame, 4u);
  EXPECT_EQ(frame.groundFrame, 0u);
  ASSERT_TRUE(frame.boundPolygon);
  EXPECT_EQ(frame.boundPolygon->getPoints().size(), 3u);
  EXPECT_EQ(frame.boundShift, (Point{2, -6}));

  // Two points enclose no area. The outline is left out and reported, and its shift is dropped
  // with it, so the frame has (0, 0) and not (4, 4).
  Element twoPoints("<f bound_polygon='10 10 30 10' bound_shift='4 4'/>");
  ObjectFrame dropped;
  GameData::readObjectFrame(twoPoints.node(), dropped);
  EXPECT_FALSE(dropped.boundPolygon);
  EXPECT_EQ(dropped.boundShift, (Point{0, 0}));
  EXPECT_TRUE(logged("a polygon needs three")) << log();
}

template <typename T>
struct ParseCase {
  const char* text;
  bool ok;
  T value;
};

// The value is compared only when the parse should succeed, so the 0 in the failing cases is just
// a filler. Callers name T explicitly, because it can't be deduced from a braced list.
template <typename T>
void expectParses(const std::vector<ParseCase<T>>& cases, bool (*parse)(const char*, T&)) {
  for (const ParseCase<T>& c : cases) {
    T value{};
    EXPECT_EQ(parse(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The integer cases sit on the limits: 2147483647 is the largest int32_t, so 2147483648 fails
// while -2147483648 passes. 0x100000000 and 4294967296 are both one past the largest uint32_t.
// Spaces around a number are allowed, other text after it is not.
TEST(DataValuesTest, NumbersReadWholeTextsOnly) {
  expectParses<int32_t>({{"12", true, 12},
                         {"-0x10", true, -16},
                         {"0X1f", true, 31},
                         {" 7 ", true, 7},
                         {"-2147483648", true, INT32_MIN},
                         {"2147483648", false, 0},
                         {"1.5", false, 0},
                         {"", false, 0},
                         {"12a", false, 0},
                         {"+3", false, 0},
                         {"0x", false, 0}},
                        DataValues::parseInt);
  expectParses<uint32_t>({{"4294967295", true, 0xFFFFFFFFu},
                          {"0xFFFFFFFF", true, 0xFFFFFFFFu},
                          {"0x100000000", false, 0},
                          {"-1", false, 0},
                          {"4294967296", false, 0}},
                         DataValues::parseUInt);
  // A leading plus is accepted here though parseInt refuses it. Hexadecimal, nan and inf, which
  // strtod would take, are refused, and so is 1e39, which is above the largest float of about
  // 3.4e38.
  expectParses<float>({{"1e3", true, 1000.0f},
                       {".5", true, 0.5f},
                       {"-2.", true, -2.0f},
                       {"+0.25", true, 0.25f},
                       {"0x10", false, 0},
                       {"nan", false, 0},
                       {"inf", false, 0},
                       {"1e39", false, 0},
                       {".", false, 0},
                       {"1e", false, 0},
                       {"1,5", false, 0}},
                      DataValues::parseFloat);
}

// The short decimal path must give the float that strtod's double rounds to.
TEST(DataValuesTest, DecimalsReadAsStrtodReadsThem) {
  // The fixed texts sit at edges: 15 and 16 digits, exponents around 22 (10^22 is the largest
  // power of ten a double holds exactly), the largest float, a value below the normal float range
  // and a negative zero.
  std::vector<std::string> texts = {"0.1",    "0.15", "1e-22", "123456789012345", "-0",
                                    "1.1920929e-7", "2.2", "1234567890123456", "9.999999e21",
                                    "3.4028235e38", "0.000001", "7e22", "7e23", "1e-45"};
  // The fixed seed makes every run test the same texts, so a failure can be repeated. The lowest 8
  // bits are dropped because they vary least in a generator of this kind.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = next(4) == 0 ? "-" : "";
    // Up to 7 digits come before the point and up to 9 after it. The point is written when digits
    // follow it or none precede it.
    uint32_t whole = next(8), fraction = next(10);
    for (uint32_t d = 0; d < whole; ++d) text += static_cast<char>('0' + next(10));
    if (whole == 0 || fraction > 0) text += ".";
    // With no digits on either side one is still written, so the text is never a lone point, which
    // the parser refuses.
    for (uint32_t d = 0; d < fraction || (whole == 0 && d == 0); ++d) {
      text += static_cast<char>('0' + next(10));
    }
    // The exponent runs from -25 to 24.
    if (next(3) == 0) text += "e" + std::to_string(static_cast<int32_t>(next(50)) - 25);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
    float value = 0.0f;
    // A refusal is accepted only for a value too large for a float. The generated texts stay below
    // 1e31 and the fixed ones within the float range, so here a refusal fails the test.
    if (!DataValues::parseFloat(text.c_str(), value)) {
      EXPECT_FALSE(std::isfinite(expected)) << text;
      continue;
    }
    // The bits are compared because 0 and -0 are equal as floats, and a lost sign would go
    // unnoticed.
    uint32_t a = 0, b = 0;
    std::memcpy(&a, &value, 4);
    std::memcpy(&b, &expected, 4);
    EXPECT_EQ(a, b) << text;
  }
}

// A malformed number gives the caller's default and a malformed pair gives (0, 0). A missing
// attribute gives the default without a message. Booleans go by the first letter, so 'tx' reads as
// true, but it is reported because the whole word is not known.
TEST_F(GameDataReadersTest, MalformedValuesAreReportedAndReadAsMissing) {
  Element element("<e n='x1' u='-4' f='fast' b1='Yes' b2='0' b3='tx' p='12 -4' q='12' "
                  "r='1 2 3' s='0.5 1.25' t='1 x'/>");
  pugi::xml_node e = element.node();
  EXPECT_EQ(DataValues::readInt(e, "n", 9), 9);
  EXPECT_EQ(DataValues::readUInt(e, "u", 3), 3u);
  EXPECT_EQ(DataValues::readFloat(e, "f", 2.5f), 2.5f);
  EXPECT_EQ(DataValues::readInt(e, "missing", -1), -1);
  EXPECT_TRUE(DataValues::readBool(e, "b1", false));
  EXPECT_FALSE(DataValues::readBool(e, "b2", true));
  EXPECT_TRUE(DataValues::readBool(e, "b3", false));  // by the first letter, but reported
  EXPECT_EQ(DataValues::readIntPair(e, "p"), (Point{12, -4}));
  EXPECT_EQ(DataValues::readIntPair(e, "q"), (Point{0, 0}));
  EXPECT_EQ(DataValues::readIntPair(e, "r"), (Point{0, 0}));
  kavrion::Vector2 pair = DataValues::readFloatPair(e, "s");
  EXPECT_EQ(pair.x, 0.5f);
  EXPECT_EQ(pair.y, 1.25f);
  // The pair is read as a whole: the valid 1 is not kept when the second half fails.
  EXPECT_EQ(DataValues::readFloatPair(e, "t").x, 0.0f);
  for (const char* part : {"n 'x1' is not an integer", "u '-4' is not an unsigned",
                           "f 'fast' is not a number", "b3 'tx' is not true or false",
                           "q '12' is not a pair", "r '1 2 3' is not a pair",
                           "t '1 x' is not a pair"}) {
    EXPECT_TRUE(logged(part)) << part << "\n" << log();
  }
  // Seven messages match the seven parts above, so the missing attribute, 'Yes', '0' and the
  // well-formed pairs must not be reported.
  EXPECT_EQ(loggedLines().size(), 7u) << log();
}

// Attributes are written in the order of the list, so mana comes before food. Zero and negative
// amounts are left out, and the kinds 99 and -1, which have no name to write, are reported.
TEST_F(GameDataReadersTest, WritingSkipsAmountsOfZeroOrLessAndKindsOutsideTheTable) {
  pugi::xml_document document;
  pugi::xml_node element = document.append_child("cost");
  ResourceList list{{5, 7}, {0, 5}, {1, 0}, {2, -3}, {99, 4}, {-1, 2}};
  GameData::writeResourceAmounts(list, element);
  std::string attributes;
  for (pugi::xml_attribute a : element.attributes()) {
    attributes += std::string(a.name()) + "=" + a.value() + " ";
  }
  EXPECT_EQ(attributes, "mana=7 food=5 ");
  EXPECT_TRUE(logged("kind 99 is not in the table")) << log();
  EXPECT_TRUE(logged("kind -1 is not in the table")) << log();

  // Reading back gives kind order, not the order in which the attributes were written, so a round
  // trip may reorder a list.
  ResourceList back;
  GameData::readResourceAmounts(element, back);
  EXPECT_EQ(entries(back), (std::vector<std::pair<int32_t, int32_t>>{{0, 5}, {5, 7}}));
}

// When an element has both spellings the pair wins: the first has shift='1 -2' and shiftx='9', and
// x is 1. The cell is not filled from these attributes and stays (0, 0). A missing name is empty
// and a missing priority is 0.
TEST_F(GameDataReadersTest, ActionPointsReadEitherSpelling) {
  Element pairs("<actionpoint shift='1 -2' internalshift='0.5 0.25' direction='0 -1' "
                "animationname='kirka_up' priority='3' shiftx='9'/>");
  Element singles("<actionpoint shiftx='1' shifty='-2' intileshiftx='0.5' intileshifty='0.25' "
                  "directionx='0' directiony='-1'/>");
  kavrion::game::strategy::ActionPoint a;
  kavrion::game::strategy::ActionPoint b;
  GameData::readActionPoint(pairs.node(), a);
  GameData::readActionPoint(singles.node(), b);
  for (const auto* p : {&a, &b}) {
    EXPECT_EQ(p->shift, (Point{1, -2}));
    EXPECT_EQ(p->inTileShift.x, 0.5f);
    EXPECT_EQ(p->inTileShift.y, 0.25f);
    EXPECT_EQ(p->direction, (Point{0, -1}));
    EXPECT_EQ(p->cell, (Point{0, 0}));
  }
  EXPECT_STREQ(a.animationName.c_str(), "kirka_up");
  EXPECT_EQ(a.priority, 3);
  EXPECT_TRUE(b.animationName.isEmpty());
  EXPECT_EQ(b.priority, 0);
}

}  // namespace
}  // namespace orvu::test
