// kavrion::FixedString: every result that would hold N or more bytes of text is
// refused and leaves the value as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/String.h"

namespace kavrion {
namespace {

// Profile records hold FixedStrings and are copied and checksummed as bytes.
static_assert(std::is_trivially_copyable<FixedString<16>>::value, "byte-copyable");
// Padding would bring bytes of unspecified value into a checksum over the whole object. Here 16 +
// 4 gives 20 bytes with no gap.
static_assert(sizeof(FixedString<16>) == 16 + sizeof(uint32_t), "buffer, then length");

// The longest text that a capacity of 16 can hold, as one byte goes to the terminating zero. k16
// is one character too long.
const char k15[] = "abcdefghijklmno";
const char k16[] = "abcdefghijklmnop";

// A constructor has no result to report a refusal with, so an overlong text shows as an empty
// value. It is not cut to fit.
TEST(FixedStringConstruct, TooLongTextLeavesItEmpty) {
  FixedString<16> fits(k15);
  EXPECT_STREQ(fits.c_str(), k15);
  EXPECT_EQ(fits.length(), 15u);
  FixedString<16> refused(k16);
  EXPECT_STREQ(refused.c_str(), "");
  EXPECT_EQ(refused.length(), 0u);
  // The braces matter: with parentheses this line would declare a function and not an object.
  FixedString<16> fromString{String(k16)};
  EXPECT_TRUE(fromString.isEmpty());
  FixedString<16> fromShort{String("xy")};
  EXPECT_STREQ(fromShort.c_str(), "xy");
  FixedString<4> empty;
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_EQ(FixedString<16>::capacity(), 16u);
}

TEST(FixedStringAssign, RefusedAssignLeavesTheOldText) {
  FixedString<16> s("old");
  EXPECT_FALSE(s.assign(k16));
  EXPECT_STREQ(s.c_str(), "old");
  EXPECT_FALSE(s.assignString(String(k16)));
  EXPECT_STREQ(s.c_str(), "old");
  EXPECT_TRUE(s.assign(k15));
  EXPECT_STREQ(s.c_str(), k15);
  EXPECT_TRUE(s.assign(s.c_str()));
  EXPECT_STREQ(s.c_str(), k15);
  // Source and destination overlap here. The five characters from offset 10 have to reach the
  // front undamaged.
  EXPECT_TRUE(s.assign(s.c_str() + 10));  // a tail of its own text
  EXPECT_STREQ(s.c_str(), "klmno");
  // The source has another capacity; only the length of its text decides whether it fits.
  FixedString<8> other("xyz");
  EXPECT_TRUE(s.assignString(other));
  EXPECT_STREQ(s.c_str(), "xyz");
}

struct EditCase {
  const char* name;
  // The lambdas in the table capture nothing, which is what lets them convert to this plain
  // function pointer.
  bool (*edit)(FixedString<8>&);
  const char* start;
  bool done;
  const char* result;
};

// The arguments are position, count to remove, and new text. Replacing 1 of 6 characters by 2
// gives 7, the most that fits in 8 bytes; inserting 2 gives 8 and is refused. A count of 99 from
// position 2 is cut to the 4 characters there. In "fill huge" a 32-bit sum 3 + 0xFFFFFFFF would
// wrap to 2 and seem to fit. In "own text" the inserted characters come from the buffer being
// shifted.
const EditCase kEditCases[] = {
    {"insert to 7", [](FixedString<8>& s) { return s.replace(0, 1, "XY"); }, "abcdef", true,
     "XYbcdef"},
    {"insert to 8", [](FixedString<8>& s) { return s.replace(0, 0, "XY"); }, "abcdef", false,
     "abcdef"},
    {"at the end", [](FixedString<8>& s) { return s.replace(6, 0, "g"); }, "abcdef", true,
     "abcdefg"},
    {"past the end", [](FixedString<8>& s) { return s.replace(7, 0, "g"); }, "abcdef", false,
     "abcdef"},
    {"count clipped", [](FixedString<8>& s) { return s.replace(2, 99, "Z"); }, "abcdef", true,
     "abZ"},
    {"shrink", [](FixedString<8>& s) { return s.replace(1, 4, ""); }, "abcdef", true, "af"},
    {"fill fits", [](FixedString<8>& s) { return s.replaceFill(1, 1, '-', 4); }, "abc", true,
     "a----c"},
    {"fill to 8", [](FixedString<8>& s) { return s.replaceFill(1, 0, '-', 5); }, "abc", false,
     "abc"},
    {"fill huge", [](FixedString<8>& s) { return s.replaceFill(0, 0, '-', 0xFFFFFFFFu); },
     "abc", false, "abc"},
    {"own text", [](FixedString<8>& s) { return s.replace(1, 0, s.c_str()); }, "abc", true,
     "aabcbc"},
    {"append", [](FixedString<8>& s) { return s.append("gh"); }, "abcdef", false, "abcdef"},
};

TEST(FixedStringEdit, ReplaceRefusesWhatDoesNotFit) {
  for (const EditCase& c : kEditCases) {
    FixedString<8> s(c.start);
    EXPECT_EQ(c.edit(s), c.done) << c.name;
    EXPECT_STREQ(s.c_str(), c.result) << c.name;
    // The length is stored apart from the text, so it is checked against the terminator after both
    // a done and a refused edit.
    EXPECT_EQ(s.length(), std::strlen(c.result)) << c.name;
  }
}

// Position 15 is the valid end but leaves no room for a character. Position 16 is refused for
// itself, even though the empty text would need no room.
TEST(FixedStringEdit, FullValueRefusesAnInsertAtAndPastItsEnd) {
  FixedString<16> s(k15);
  EXPECT_FALSE(s.replace(15, 0, "a"));
  EXPECT_STREQ(s.c_str(), k15);
  EXPECT_FALSE(s.replace(16, 0, ""));
  EXPECT_STREQ(s.c_str(), k15);
  EXPECT_EQ(s.length(), 15u);
}

// arg does not report a refusal, so only the unchanged text shows it. In "ab%1" the two marker
// characters go away, so a width of 5 gives 2 + 5 = 7 and fits, while 6 gives 8. A text without a
// marker stays as it is.
TEST(FixedStringArg, PaddedResultMustFitWhole) {
  struct Case {
    const char* start;
    const char* text;
    uint32_t width;
    const char* result;
  };
  const Case cases[] = {
      {"ab%1", "5", 5, "ab00005"},  // 7 bytes: fits
      {"ab%1", "5", 6, "ab%1"},     // 8 bytes: nothing is filled, not even the padding
      {"ab%1", "long56", 0, "ab%1"},
      {"ab%1", "long5", 0, "ablong5"},
      {"ab%1", "long", 0, "ablong"},
      {"x=%1", "5", 3, "x=005"},
      {"no", "5", 3, "no"},
  };
  for (const Case& c : cases) {
    FixedString<8> s(c.start);
    s.arg(c.text, c.width, '0');
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.text << " " << c.width;
  }
}

TEST(FixedStringArg, OwnTextAsValue) {
  FixedString<16> s("%1-");
  // The value is the string's own "%1-", padded to "...%1-" and followed by the remaining "-". The
  // marker that comes in with the value is not filled again.
  s.arg(s.c_str(), 6, '.');
  EXPECT_STREQ(s.c_str(), "...%1--");
}

TEST(FixedStringArg, Numbers) {
  FixedString<32> gold("%1 gold");
  gold.argUInt(1234567, 0, ' ', ",");
  EXPECT_STREQ(gold.c_str(), "1,234,567 gold");
  FixedString<32> file("comics/lvl%1.xml");
  file.argUInt(7, 2, '0');
  EXPECT_STREQ(file.c_str(), "comics/lvl07.xml");
  FixedString<32> pair("%2 %1");
  // Each call fills the lowest marker still present, not the leftmost: -5 goes to %1 and -1000
  // then to %2.
  pair.argInt(-5).argInt(-1000, 0, ' ', ",");
  EXPECT_STREQ(pair.c_str(), "-1,000 -5");
  FixedString<8> small("n=%1");
  small.argUInt(1234567, 0, ' ', ",");  // "1,234,567" does not fit
  EXPECT_STREQ(small.c_str(), "n=%1");
  // The refused call above left its marker in place, so this one can still use it.
  small.argUInt(1234);
  EXPECT_STREQ(small.c_str(), "n=1234");
}

TEST(FixedStringCompare, EqualityAndCopies) {
  FixedString<16> a("abc");
  FixedString<16> b("abc");
  FixedString<16> c("abd");
  FixedString<16> d("ab");
  EXPECT_TRUE(a == a);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  // "ab" is a prefix of "abc", so a comparison that stopped at the shorter length would call them
  // equal.
  EXPECT_TRUE(a != d);
  d = a;
  EXPECT_TRUE(d == a);
  EXPECT_STREQ(d.c_str(), "abc");
  FixedString<16>& self = d;
  d = self;
  EXPECT_STREQ(d.c_str(), "abc");
  FixedString<16> e(a);
  EXPECT_STREQ(e.c_str(), "abc");
}

TEST(FixedStringQuery, Find) {
  FixedString<16> s("abcabc");
  EXPECT_EQ(s.find("c"), 2);
  EXPECT_EQ(s.find("c", 3), 5);
  EXPECT_EQ(s.find("x"), -1);
  // A search that starts at the length finds nothing. On an empty string an empty needle gives -1
  // as well, not 0.
  EXPECT_EQ(s.find("a", 6), -1);
  EXPECT_EQ(FixedString<16>().find(""), -1);
}

}  // namespace
}  // namespace kavrion
