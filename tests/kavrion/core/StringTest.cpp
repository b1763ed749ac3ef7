// kavrion::String: exact growth, editing ranges, placeholder filling, comparisons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kavrion/core/String.h"

namespace kavrion {
namespace {

// A String of the given text and exactly the given capacity.
String withCapacity(const char* text, uint32_t capacity) {
  String s;
  // reserve counts characters and adds one for the terminator, hence capacity - 1. The capacity
  // must be at least 1, or the unsigned subtraction wraps.
  s.reserve(capacity - 1);
  s.assign(text);
  EXPECT_EQ(s.capacity(), capacity);
  // Callers rely on the spare capacity surviving the return; a plain copy would shrink to fit the
  // text.
  return s;
}

TEST(StringGrowth, EmptyTextHasNoBuffer) {
  String a("");
  // An empty text allocates nothing, so data is null, yet c_str still returns a readable empty
  // string. Code that needs a valid pointer has to use c_str.
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.capacity(), 0u);
  EXPECT_STREQ(a.c_str(), "");
  String b;
  EXPECT_STREQ(b.c_str(), "");
  String c(a);
  EXPECT_EQ(c.data(), nullptr);
  String d = String("") + String("");
  EXPECT_EQ(d.data(), nullptr);
}

TEST(StringGrowth, AssigningEmptyKeepsTheBuffer) {
  String s("hello");
  const char* buffer = s.data();
  s.assign("");
  EXPECT_EQ(s.length(), 0u);
  // Length 0 does not imply a null buffer: the old one is kept for reuse, with its capacity of 5
  // characters plus terminator.
  EXPECT_EQ(s.data(), buffer);
  EXPECT_EQ(s.capacity(), 6u);
  EXPECT_STREQ(s.c_str(), "");
}

TEST(StringGrowth, EachOperationGrowsToExactlyWhatItNeeds) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer.
    void (*edit)(String&);
    const char* start;
    uint32_t startCapacity;
    const char* result;
    uint32_t capacity;
  };
  // Capacity includes the terminator and grows to just the size needed: abcd plus efg is 7
  // characters, so 8. An edit that fits leaves the capacity alone, and shortening does not give
  // memory back. Appending the character 0 changes nothing, since it would end the text early.
  const Case cases[] = {
      {"append", [](String& s) { s.append("efg"); }, "abcd", 5, "abcdefg", 8},
      {"append fits", [](String& s) { s.append("e"); }, "abcd", 9, "abcde", 9},
      {"operator+=", [](String& s) { s += "xy"; }, "ab", 3, "abxy", 5},
      {"assign longer", [](String& s) { s.assign("abcdefgh"); }, "ab", 3, "abcdefgh", 9},
      {"assign shorter", [](String& s) { s.assign("a"); }, "abcdef", 7, "a", 7},
      {"assign count", [](String& s) { s.assign("abcdefgh", 5); }, "ab", 3, "abcde", 6},
      {"appendChar", [](String& s) { s.appendChar('d'); }, "abc", 4, "abcd", 5},
      {"appendChar fits", [](String& s) { s.appendChar('d'); }, "abc", 6, "abcd", 6},
      {"appendChar 0", [](String& s) { s.appendChar(0); }, "abc", 4, "abc", 4},
      {"reserve", [](String& s) { s.reserve(10); }, "ab", 3, "ab", 11},
      {"reserve less", [](String& s) { s.reserve(5); }, "ab", 11, "ab", 11},
      {"replace", [](String& s) { s.replace(1, 1, "xyz"); }, "abc", 4, "axyzc", 6},
      {"replaceFill", [](String& s) { s.replaceFill(1, 1, '-', 3); }, "abc", 4, "a---c", 6},
      {"arg padded", [](String& s) { s.arg("5", 3, '0'); }, "x=%1", 5, "x=005", 6},
      {"arg", [](String& s) { s.arg("value"); }, "x=%1", 5, "x=value", 8},
      {"erase keeps", [](String& s) { s.erase(0, 3); }, "abc", 4, "", 4},
  };
  for (const Case& c : cases) {
    String s = withCapacity(c.start, c.startCapacity);
    c.edit(s);
    EXPECT_STREQ(s.c_str(), c.result) << c.name;
    // The stored length must match the position of the terminator after the edit.
    EXPECT_EQ(s.length(), std::strlen(c.result)) << c.name;
    EXPECT_EQ(s.capacity(), c.capacity) << c.name;
  }
}

TEST(StringGrowth, CopiesAndSumsAreExact) {
  String big = withCapacity("abc", 40);
  String copy(big);
  // A copy takes the text but not the spare room: 3 characters plus terminator, not 40.
  EXPECT_EQ(copy.capacity(), 4u);
  EXPECT_NE(copy.data(), big.data());
  String sum = String("ab") + String("cde");
  EXPECT_STREQ(sum.c_str(), "abcde");
  EXPECT_EQ(sum.capacity(), 6u);
  EXPECT_EQ((String("ab") + "c").capacity(), 4u);
}

TEST(StringEdit, ReplaceRanges) {
  struct Case {
    const char* start;
    uint32_t pos, count;
    const char* text;
    const char* result;
  };
  // A position past the end is treated as the end, and a count is cut to what is left: from
  // position 2 with count 100, abcdef becomes abZ.
  const Case cases[] = {
      {"", 0, 0, "abc", "abc"},         {"", 3, 2, "abc", "abc"},
      {"abc", 5, 0, "d", "abcd"},  // at or past the end appends
      {"abc", 3, 9, "d", "abcd"},       {"abc", 0, 3, "", ""},
      {"abcdef", 2, 2, "XY", "abXYef"}, {"abcdef", 2, 100, "Z", "abZ"},
      {"abcdef", 0, 0, ">", ">abcdef"}, {"abcdef", 1, 4, "", "af"},
      {"abc", 0, 0, "", "abc"},
  };
  for (const Case& c : cases) {
    String s(c.start);
    s.replace(c.pos, c.count, c.text);
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.pos << "," << c.count;
    EXPECT_EQ(s.length(), std::strlen(c.result));
    // The overload that takes a String has to give the same result as the one for C strings.
    String t(c.start);
    t.replaceString(c.pos, c.count, String(c.text));
    EXPECT_STREQ(t.c_str(), c.result);
  }
}

TEST(StringEdit, ReplaceAll) {
  struct Case {
    const char* start;
    const char* token;
    const char* with;
    const char* result;
    uint32_t count;
  };
  // The search goes on behind the inserted text. So aaa with a replaced by aa makes three
  // replacements and ends, instead of finding its own output again. An empty token matches nothing
  // and returns 0, while replacing a token by itself still counts.
  const Case cases[] = {
      {"%N% of %N%", "%N%", "12", "12 of 12", 2},
      {"aaa", "a", "aa", "aaaaaa", 3},  // never inside what was put in
      {"abab", "ab", "", "", 2},
      {"xyz", "q", "r", "xyz", 0},
      {"xyz", "", "r", "xyz", 0},
      {"", "a", "b", "", 0},
      {"%N%", "%N%", "%N%", "%N%", 1},
  };
  for (const Case& c : cases) {
    String s(c.start);
    EXPECT_EQ(s.replaceAll(c.token, c.with), c.count) << c.start << " " << c.token;
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.token;
  }
  String own("ab-ab");
  // The token is the second ab and the replacement is the whole text ab-ab, both read from the
  // buffer being rewritten. They must stay intact until the last replacement is done.
  EXPECT_EQ(own.replaceAll(own.c_str() + 3, own.c_str()), 2u);  // both inside the buffer
  EXPECT_STREQ(own.c_str(), "ab-ab-ab-ab");
}

TEST(StringEdit, ReplaceFirst) {
  struct Case {
    const char* start;
    const char* token;
    const char* with;
    bool found;
    const char* result;
  };
  // Just the leftmost token is replaced, and false means the text is unchanged. A replacement that
  // contains the token is not searched again.
  const Case cases[] = {
      {"%N% of %N%", "%N%", "3", true, "3 of %N%"},
      {"level %N%", "%N%", "", true, "level "},
      {"no token", "%N%", "x", false, "no token"},
      {"abc", "", "x", false, "abc"},
      {"", "a", "x", false, ""},
      {"ab", "ab", "%ab%", true, "%ab%"},
  };
  for (const Case& c : cases) {
    String s(c.start);
    EXPECT_EQ(s.replaceFirst(c.token, String(c.with)), c.found) << c.start << " " << c.token;
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.token;
  }
}

TEST(StringEdit, EraseAndRemoveLast) {
  struct Case {
    const char* start;
    uint32_t pos, count;
    const char* result;
  };
  // The count is cut to the rest of the text, and erasing at the end does nothing.
  const Case cases[] = {
      {"abcdef", 1, 2, "adef"},
      {"abcdef", 4, 100, "abcd"},
      {"abcdef", 6, 1, "abcdef"},
      {"abcdef", 0, 6, ""},
      {"", 0, 1, ""},
      {"abc", 0, 0, "abc"},
  };
  for (const Case& c : cases) {
    String s(c.start);
    s.erase(c.pos, c.count);
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.pos << "," << c.count;
    EXPECT_EQ(s.length(), std::strlen(c.result));
  }
  String s("ab");
  s.removeLast();
  EXPECT_STREQ(s.c_str(), "a");
  s.removeLast();
  // One call more than there are characters: on an empty text the length must stay 0 and not wrap
  // around.
  s.removeLast();
  EXPECT_STREQ(s.c_str(), "");
  EXPECT_EQ(s.length(), 0u);
}

TEST(StringEdit, SourcesInsideTheOwnBuffer) {
  String s("hello");
  // Each call from here on passes a pointer into the buffer it edits. The source has to survive
  // being moved, overwritten or reallocated.
  s.assign(s.c_str());
  EXPECT_STREQ(s.c_str(), "hello");
  s.assign(s.c_str(), 3);
  EXPECT_STREQ(s.c_str(), "hel");
  // The count is an upper limit: copying stops at the terminator after hel.
  s.assign(s.c_str(), 10);
  EXPECT_STREQ(s.c_str(), "hel");
  s.append(s.c_str());
  EXPECT_STREQ(s.c_str(), "helhel");
  // Source and target overlap here, with the text moving two places to the left.
  s.assign(s.c_str() + 2);
  EXPECT_STREQ(s.c_str(), "lhel");
  // Inserts the old text lhel after the first letter: l, lhel and hel make llhelhel.
  s.replace(1, 0, s.c_str());
  EXPECT_STREQ(s.c_str(), "llhelhel");
  s.assignString(s);
  EXPECT_STREQ(s.c_str(), "llhelhel");
  s.arg(s.c_str());  // no placeholder
  String p("%1-");
  // The text %1- is padded to width 6 as ...%1- and replaces the placeholder, while the old dash
  // stays behind it. The placeholder inside the inserted text is not filled by the same call.
  p.arg(p.c_str(), 6, '.');
  EXPECT_STREQ(p.c_str(), "...%1--");
}

TEST(StringEdit, AssignFromAnother) {
  String empty;
  String s("abc");
  s.assignString(empty);
  EXPECT_TRUE(s.isEmpty());
  String t;
  t.assignString(empty);
  EXPECT_TRUE(t.isEmpty());
  // Assigning from an empty String to one without a buffer allocates none.
  EXPECT_EQ(t.data(), nullptr);
  t = String("xyz");
  EXPECT_STREQ(t.c_str(), "xyz");
  String u;
  u = t;
  EXPECT_STREQ(u.c_str(), "xyz");
  // Assignment copies the characters, so the two can be edited independently.
  EXPECT_NE(u.data(), t.data());
}

TEST(StringQuery, SubstrDirectoryFind) {
  String s("abcabc");
  EXPECT_STREQ(s.substr(1, 3).c_str(), "bca");
  EXPECT_STREQ(s.substr(4, 100).c_str(), "bc");
  // A start equal to the length is allowed and gives an empty text.
  EXPECT_STREQ(s.substr(6, 1).c_str(), "");
  EXPECT_EQ(s.substr(1, 3).capacity(), 4u);
  EXPECT_EQ(s.find("c"), 2);
  // The search starts at 3, but the index returned counts from the start of the text.
  EXPECT_EQ(s.find("c", 3), 5);
  EXPECT_EQ(s.find("x"), -1);
  EXPECT_EQ(s.find("a", 6), -1);
  // Searching an empty String gives -1, even for an empty token.
  EXPECT_EQ(String().find(""), -1);
  // The directory keeps its last slash, so a file name can be appended directly. Without a slash
  // it is empty.
  EXPECT_STREQ(String("a/b/c.txt").directory().c_str(), "a/b/");
  EXPECT_STREQ(String("file").directory().c_str(), "");
  EXPECT_STREQ(String("/").directory().c_str(), "/");
  EXPECT_STREQ(String().directory().c_str(), "");
}

TEST(StringCompare, EqualsAndOrder) {
  EXPECT_TRUE(String().equals(""));
  EXPECT_TRUE(String("abc").equals("abc"));
  EXPECT_FALSE(String("abc").equals("ABC"));
  EXPECT_TRUE(String("abc") == "abc");
  EXPECT_TRUE(String("abc") != String("abd"));
  EXPECT_TRUE(String("a") < String("b"));
  EXPECT_TRUE(String() < String("a"));
  EXPECT_FALSE(String("a") < String());
  EXPECT_TRUE(String("a") < String("ab"));
  // As signed bytes, 0x80 would be negative and sort before z. The unsigned order keeps bytes
  // above 127 behind ASCII.
  EXPECT_TRUE(String("z") < String("\x80"));  // bytes compare as unsigned
  EXPECT_FALSE(String("abc") < String("abc"));
}

TEST(StringArg, FillsLowestPlaceholder) {
  struct Case {
    const char* start;
    const char* text;
    uint32_t width;
    char fill;
    const char* result;
  };
  // The lowest number is filled, not the leftmost placeholder. Numbers may have several digits: in
  // %12%3 the 3 is lower than 12, so %12 stays. The width pads on the left and does not cut, so
  // long stays whole at width 2. A plus sign before the number is accepted.
  const Case cases[] = {
      {"x=%1", "5", 3, '0', "x=005"},  {"%2 and %1", "a", 0, ' ', "%2 and a"},
      {"%1 %1", "a", 0, ' ', "a %1"},  {"abc", "a", 4, ' ', "abc"},
      {"", "a", 4, ' ', ""},           {"[%1]", "long", 2, '0', "[long]"},
      {"[%1]", "ab", 2, '0', "[ab]"},  {"[%+2]", "x", 0, ' ', "[x]"},
      {"%12%3", "x", 2, '_', "%12_x"},
  };
  for (const Case& c : cases) {
    String s(c.start);
    s.arg(c.text, c.width, c.fill);
    EXPECT_STREQ(s.c_str(), c.result) << c.start;
  }
}

TEST(StringArg, OneCallOnePlaceholderAndInsertedTokensCount) {
  String s("%2 %1");
  // The first call fills %1 and the second the remaining %2, so the arguments follow the numbers
  // and not the positions.
  s.arg("a").arg("b");
  EXPECT_STREQ(s.c_str(), "b a");
  String t("%1 %2");
  // Puts %1 in place of %1. The inserted token counts as a placeholder for the next call, so x
  // lands there and %2 is left. Text that may contain such tokens is best filled in last.
  t.arg("%1");
  EXPECT_STREQ(t.c_str(), "%1 %2");
  t.arg("x");
  EXPECT_STREQ(t.c_str(), "x %2");
}

TEST(StringArg, Numbers) {
  struct Case {
    const char* start;
    uint32_t value;
    uint32_t width;
    char fill;
    const char* separator;
    const char* result;
  };
  // The separator goes between groups of three digits counted from the right, and padding comes
  // after grouping. Ten digits with three separators of 8 characters make 34, which fits. With 9
  // characters they would make 37, and the number is then written without separators.
  const Case cases[] = {
      {"comics/lvl%1.xml", 7, 2, '0', "", "comics/lvl07.xml"},
      {"%1 gold", 1234567, 0, ' ', ",", "1,234,567 gold"},
      {"%1", 999, 5, ' ', ",", "  999"},
      {"%1", 4294967295u, 0, ' ', "12345678", "4123456782941234567896712345678295"},
      {"%1", 4294967295u, 0, ' ', "123456789", "4294967295"},  // grouped would not fit
      {"%1", 0, 0, ' ', ",", "0"},
  };
  for (const Case& c : cases) {
    String s(c.start);
    s.argUInt(c.value, c.width, c.fill, c.separator);
    EXPECT_STREQ(s.c_str(), c.result) << c.start << " " << c.value;
  }
  String n("%1");
  // The minus sign is not counted as a digit, so no separator follows it directly.
  n.argInt(-1234567, 0, ' ', ",");
  EXPECT_STREQ(n.c_str(), "-1,234,567");
  String m("%1");
  // Written as a subtraction because 2147483648 alone does not fit an int. The smallest value has
  // no positive int32 counterpart, so its digits cannot come from a plain negation. With the sign
  // and three separators this is 35 characters long.
  m.argInt(-2147483647 - 1, 0, ' ', "12345678");
  EXPECT_STREQ(m.c_str(),
               "-2"
               "12345678"
               "147"
               "12345678"
               "483"
               "12345678"
               "648");
}

}  // namespace
}  // namespace kavrion
