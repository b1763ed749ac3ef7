// Number text, digit groups, float text, UTF conversion and the placeholder search
// shared by String and FixedString.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "kavrion/core/FixedString.h"
#include "kavrion/core/Limits.h"
#include "kavrion/core/String.h"
#include "kavrion/core/Strings.h"

namespace kavrion {
namespace {

using strings::floatToText;
using strings::intToText;
using strings::utf16ToUtf8;
using strings::utf8Length;
using strings::utf8ToUtf16;

// Copies the bit pattern as it is, so denormals, infinities and NaNs can be built exactly. A cast
// would convert the number instead: 0x7F800000 would become 2139095040 rather than infinity.
float fromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Fills the buffer with 'x' first, so a forgotten terminator shows up as stray text in the
// comparison. The string is built from the returned pointer and copied before the local buffer
// goes away.
std::string floatText(float value) {
  char buffer[limits::kFloatTextSize];
  std::memset(buffer, 'x', sizeof buffer);
  return floatToText(buffer, value);
}

TEST(FloatToText, GivesTheEngineTextForEachValue) {
  struct Case {
    float value;
    const char* text;
  };
  // Plain digits are expected from 0.00001 up to just below 1000000, and exponent form outside
  // that, without zero padding: "1e+6", not "1e+06". Digits are mostly rounded to six, yet
  // 123456.7 keeps seven.
  const Case cases[] = {
      {0.75f, "0.75"},         {0.45f, "0.45"},         {1.0f, "1"},
      {100.0f, "100"},         {65536.0f, "65536"},     {123456.7f, "123456.7"},
      {1000000.0f, "1e+6"},    {1234567.0f, "1.23457e+6"}, {0.001f, "0.001"},
      {0.00001f, "0.00001"},   {0.000001f, "1e-6"},     {-2.5f, "-2.5"},
      {3.14159265f, "3.14159"}, {999999.0f, "999999"},  {1.0e6f, "1e+6"},
      // rounding carries through every digit into a new leading one
      {99999.95f, "100000"},   {0.1f, "0.1"},           {1e10f, "1e+10"},
      {1.5e-6f, "1.5e-6"},     {16777216.0f, "1.67772e+7"},
      {std::numeric_limits<float>::max(), "3.40282e+38"},
      {std::numeric_limits<float>::min(), "1.17549e-38"},
  };
  for (const Case& c : cases) EXPECT_EQ(floatText(c.value), c.text) << c.value;
}

TEST(FloatToText, SpecialValuesByExponentAndSign) {
  struct Case {
    uint32_t bits;
    const char* text;
  };
  // An exponent field of all ones is infinity when the mantissa is zero and NaN otherwise, and
  // both keep their sign. An exponent field of zero gives "0" whatever the mantissa, and there the
  // sign is dropped.
  const Case cases[] = {
      {0x00000000, "0"},     {0x80000000, "0"},     // zero, negative zero
      {0x00000001, "0"},     {0x807FFFFF, "0"},     // denormals
      {0x7F800000, "+INF"},  {0xFF800000, "-INF"},
      {0x7FC00000, "+NAN"},  {0xFFC00000, "-NAN"},  {0x7F800001, "+NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(floatText(fromBits(c.bits)), c.text) << c.bits;
}

// Over random normal floats: the text reads back within half a unit of the sixth
// digit, never starts with "+", and holds at most seven digits.
TEST(FloatToText, ReadsBackCloseForRandomNormals) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  for (int i = 0; i < 20000; ++i) {
    uint32_t bits = random();
    uint32_t e = (bits >> 23) & 0xFF;
    // Exponent 0 covers zero and the denormals, 255 the infinities and NaNs. Denormals print as
    // "0", so the relative error bound below could not hold for them.
    if (e == 0 || e == 255) continue;
    float value = fromBits(bits);
    std::string text = floatText(value);
    double back = std::strtod(text.c_str(), nullptr);
    double error = std::fabs(back - static_cast<double>(value));
    // Half a unit of the sixth digit weighs most when the leading digits are 1.00000: 0.000005 of
    // the value. The factor 6e-6 leaves a little room above that.
    ASSERT_LE(error, 6e-6 * std::fabs(static_cast<double>(value))) << text;
    ASSERT_NE(text[0], '+');
    // Drops the exponent so its digits are not counted. Without an 'e', find gives npos and substr
    // keeps the whole text.
    std::string head = text.substr(0, text.find('e'));
    // Leading zeros are not significant: in "-0.00123" counting starts at the '1' and gives three.
    // The dot is skipped in the count.
    size_t first = head.find_first_of("123456789");
    size_t significant = 0;
    for (size_t p = first; p < head.size(); ++p) significant += head[p] != '.';
    ASSERT_LE(significant, 7u) << text;
  }
}

TEST(IntToText, FillsTheBufferAsFarAsItGoes) {
  struct Case {
    int32_t value;
    uint32_t size;
    const char* text;
  };
  // The size includes the terminator, and when room runs out the lowest digits are the ones kept:
  // -1234 in 4 bytes leaves three characters, "234". The smallest value needs 11 characters, so 12
  // bytes hold it whole and 11 lose the sign. It is spelled as a subtraction because 2147483648
  // does not fit an int literal.
  const Case cases[] = {
      {0, 36, "0"},
      {-2147483647 - 1, 36, "-2147483648"},
      {2147483647, 36, "2147483647"},
      {-1234, 4, "234"},  // the sign is lost first
      {-12, 4, "-12"},
      {-5, 2, "5"},
      {123, 2, "3"},
      {42, 1, ""},
      {-2147483647 - 1, 12, "-2147483648"},
      {-2147483647 - 1, 11, "2147483648"},
  };
  for (const Case& c : cases) {
    char buffer[40];
    std::memset(buffer, 'x', sizeof buffer);
    intToText(c.value, buffer, c.size);
    EXPECT_STREQ(buffer, c.text) << c.value << " in " << c.size;
    // This is the first byte past the size the call was given. The buffer's 40 bytes exceed the
    // largest size in the table, 36, so the index stays in range.
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
  }
}

TEST(IntToText, NullBufferOrSizeZeroWritesNothing) {
  // The closing 0 lets the buffer be compared as text even though the call writes nothing.
  char buffer[4] = {'x', 'x', 'x', 0};
  intToText(12, buffer, 0);
  EXPECT_STREQ(buffer, "xxx");
  intToText(12, nullptr, 10);  // must not crash
}

TEST(UintToText, WholeRange) {
  // Ten digits of the largest value and the terminator: an exact fit.
  char buffer[11];
  strings::uintToText(0, buffer);
  EXPECT_STREQ(buffer, "0");
  strings::uintToText(4294967295u, buffer);
  EXPECT_STREQ(buffer, "4294967295");
  strings::uintToText(1000000000u, buffer);
  EXPECT_STREQ(buffer, "1000000000");
}

TEST(Reverse, WholeTextOrPrefix) {
  char a[] = "abc";
  // A length of 0 means the whole text; any other length here reverses just that many leading
  // characters.
  strings::reverse(a, 0);
  EXPECT_STREQ(a, "cba");
  char b[] = "abcd";
  strings::reverse(b, 2);
  EXPECT_STREQ(b, "bacd");
  char c[] = "";
  strings::reverse(c, 0);
  EXPECT_STREQ(c, "");
}

TEST(InsertMagnitudeSeparators, GroupsOrRefuses) {
  struct Case {
    const char* text;
    uint32_t capacity;
    const char* separator;
    bool done;
    const char* result;
  };
  // Groups of three are counted from the right, and the minus sign is not part of a group. The
  // capacity includes the terminator, and a separator may be longer than one byte. When the result
  // would not fit, the call returns false and the text must stay as it was.
  const Case cases[] = {
      {"1234567", 36, ",", true, "1,234,567"},
      {"-1000", 36, ",", true, "-1,000"},
      {"999", 36, ",", true, "999"},
      {"12", 36, ",", true, "12"},
      {"0", 36, ",", true, "0"},
      {"-123456", 36, ",", true, "-123,456"},
      {"1000000", 36, ",", true, "1,000,000"},
      {"1000", 36, ". ", true, "1. 000"},
      {"1234", 6, ",", true, "1,234"},    // five bytes and the terminator: fits
      {"1234", 5, ",", false, "1234"},
      {"-1234", 7, ",", true, "-1,234"},
      {"-1234", 6, ",", false, "-1234"},  // the sign needs its byte too
  };
  for (const Case& c : cases) {
    char buffer[40];
    // The separators are inserted in place, so each case starts from a fresh, writable copy.
    std::strcpy(buffer, c.text);
    EXPECT_EQ(strings::insertMagnitudeSeparators(buffer, c.capacity, c.separator), c.done)
        << c.text << " cap " << c.capacity;
    EXPECT_STREQ(buffer, c.result);
  }
}

TEST(StrEqual, ByteWiseAndSamePointer) {
  const char* text = "abc";
  EXPECT_TRUE(strEqual(text, text));
  // The std::string puts the same bytes at another address. Two equal literals may share one
  // address, which would test only the pointer comparison.
  EXPECT_TRUE(strEqual("abc", std::string("abc").c_str()));
  EXPECT_FALSE(strEqual("abc", "abC"));
  EXPECT_FALSE(strEqual("abc", "ab"));
  EXPECT_TRUE(strNotEqual("abc", "abd"));
  EXPECT_FALSE(strNotEqual(text, text));
  // Two nulls are equal, but null is not the same as an empty text.
  EXPECT_TRUE(strEqual(nullptr, nullptr));
  EXPECT_FALSE(strEqual(nullptr, ""));
}

// --- placeholders ------------------------------------------------------------

struct ArgCase {
  const char* text;
  // Byte offset of the '%' of the chosen placeholder, or -1 when there is none.
  int32_t position;
  // Bytes from the '%' through the last digit, including blanks or a sign between them: 3 for
  // "%+2".
  uint32_t tokenLength;
};

// The lowest number wins, and the first of equals: "%3 %2 %2" gives offset 3. All digits are read
// as one number, so "%12 %3" picks the 3. Zero does not count as a placeholder, so "%0 %1" gives
// offset 3.
const ArgCase kArgCases[] = {
    {"%2 and %1", 7, 2},
    {"%1 %1", 0, 2},
    {"%0 %1", 3, 2},
    {"100%", -1, 0},
    {"%LEVEL_NAME%", -1, 0},
    {"%+2", 0, 3},
    {"%12 %3", 4, 2},
    {"% 5", 0, 3},  // strtoul skips blanks
    {"%%1", 1, 2},
    {"%1", 0, 2},
    {"%", -1, 0},
    {"a%", -1, 0},
    {"", -1, 0},
    {"%3 %2 %2", 3, 2},
    {"%4294967295 %9", 12, 2},   // the largest value never wins
    {"%4294967295", -1, 0},
    {"%99999999999 %5", 13, 2},  // too large reads as the largest value
    {"%-1", -1, 0},              // -1 is 4294967295 too
    {"%-2", 0, 3},               // -2 is 4294967294
    {"%-2 %7", 4, 2},
};

TEST(FindArg, LowestNumberFirstOnStringAndFixedString) {
  for (const ArgCase& c : kArgCases) {
    // 99 is no token length in the table, so finding it afterwards shows that a failed search left
    // the argument untouched.
    uint32_t token = 99;
    String text(c.text);
    EXPECT_EQ(text.findArg(token), c.position) << c.text;
    EXPECT_EQ(token, c.position < 0 ? 99u : c.tokenLength) << c.text;
    uint32_t fixedToken = 99;
    FixedString<32> fixed(c.text);
    EXPECT_EQ(fixed.findArg(fixedToken), c.position) << c.text;
    EXPECT_EQ(fixedToken, token) << c.text;
  }
}

// --- UTF conversion ----------------------------------------------------------

std::vector<uint8_t> utf8Of(const std::u16string& units, uint32_t size) {
  // One byte more than the call is told about, kept as a guard behind the end.
  std::vector<char> buffer(size + 1, 'x');
  const char* result = utf16ToUtf8(buffer.data(), size, units.c_str());
  EXPECT_EQ(result, buffer.data());
  EXPECT_EQ(buffer[size], 'x') << "wrote past the buffer";
  return std::vector<uint8_t>(buffer.data(), buffer.data() + std::strlen(buffer.data()));
}

TEST(Utf16ToUtf8, EncodesUnitsThatFit) {
  struct Case {
    std::u16string units;
    uint32_t size;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {u"a\u20AC", 4, {'a'}},  // three bytes of the euro sign do not fit
      {u"a\u20AC", 5, {'a', 0xE2, 0x82, 0xAC}},
      {u"\u00E9x", 3, {0xC3, 0xA9}},
      {u"\u00E9x", 2, {}},
      {u"\u007F\u0080\u07FF\u0800", 16, {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
      {std::u16string{0xD83D, 0xDE00}, 16, {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}},
      {u"abc", 1, {}},
      {u"", 8, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Of(c.units, c.size), c.bytes) << c.size;
}

TEST(Utf16ToUtf8, NullArguments) {
  char buffer[4] = "xyz";
  // No destination or no room gives null. A null source still gives the destination, now holding
  // an empty text.
  EXPECT_EQ(utf16ToUtf8(nullptr, 4, u"a"), nullptr);
  EXPECT_EQ(utf16ToUtf8(buffer, 0, u"a"), nullptr);
  EXPECT_STREQ(buffer, "xyz");
  EXPECT_EQ(utf16ToUtf8(buffer, 4, nullptr), buffer);
  EXPECT_STREQ(buffer, "");
}

// Units written, found by running twice over different sentinels: the written units
// (terminator included) agree, the untouched ones do not.
size_t utf16Units(const char* text, uint32_t length, uint32_t count,
                  std::vector<char16_t>* units = nullptr) {
  // The two fillers differ in every bit, so a unit left untouched in both buffers can never
  // compare equal. The extra unit lies past the count passed on.
  std::vector<char16_t> a(count + 1, 0xAAAA);
  std::vector<char16_t> b(count + 1, 0x5555);
  EXPECT_EQ(utf8ToUtf16(a.data(), count, text, length), a.data());
  utf8ToUtf16(b.data(), count, text, length);
  size_t written = 0;
  while (written < a.size() && a[written] == b[written]) ++written;
  EXPECT_GE(written, 1u) << "no terminator";
  EXPECT_EQ(a[written - 1], 0) << "not terminated";
  // The last matching unit is the terminator, which is neither handed out nor counted.
  if (units) units->assign(a.begin(), a.begin() + (written - 1));
  return written - 1;
}

TEST(Utf8ToUtf16, DecodesByLeadByte) {
  struct Case {
    std::string bytes;
    uint32_t length;  // bytes.size() when 0
    uint32_t count;
    std::vector<char16_t> units;
  };
  // The lead byte sets the sequence length, and each following byte adds its low six bits. "\xC3"
  // "a" gives 3 << 6 | 0x21 = 0xE1; the cut "\xE2\x82" gives 2 << 6 | 2 = 0x82. The count includes
  // the terminator, so "abcd" with 3 yields two units.
  const Case cases[] = {
      {"abc", 0, 16, {'a', 'b', 'c'}},
      {"\xC3\xA9", 0, 16, {0xE9}},
      {"\xE2\x82\xAC", 0, 16, {0x20AC}},
      {"\xF0\x9F\x98\x80", 0, 16, {0xF600}},  // U+1F600 keeps its low 16 bits
      {"\x80\xBF", 0, 16, {0x00, 0x3F}},      // stray continuation bytes: low 6 bits
      {"a\xE2\x82", 0, 16, {'a', 0x82}},      // cut short by the length
      {"\xC3" "a", 0, 16, {0xE1}},            // following bytes are not validated
      {"\xFE\x81\x81\x81\x81\x81\x81", 0, 16, {0x1041}},
      {"\xFF\x81\x81\x81\x81\x81\x81\x81", 0, 16, {0x1041}},
      {"abc", 2, 16, {'a', 'b'}},
      {"abcd", 0, 3, {'a', 'b'}},
      {"abcd", 0, 1, {}},
      {"\xE2\x82\xAC", 2, 16, {0x82}},        // the length ends the sequence
  };
  for (const Case& c : cases) {
    std::vector<char16_t> units;
    uint32_t length = c.length ? c.length : static_cast<uint32_t>(c.bytes.size());
    utf16Units(c.bytes.c_str(), length, c.count, &units);
    EXPECT_EQ(units, c.units) << c.bytes;
  }
}

TEST(Utf8ToUtf16, NullArguments) {
  char16_t buffer[4] = {'x', 'y', 'z', 0};
  EXPECT_EQ(utf8ToUtf16(nullptr, 4, "a", 1), nullptr);
  EXPECT_EQ(utf8ToUtf16(buffer, 0, "a", 1), nullptr);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(utf8ToUtf16(buffer, 4, nullptr, 5), buffer);
  EXPECT_EQ(buffer[0], 0);
  // Puts a non-zero unit back, so the check below proves that a length of 0 writes a terminator of
  // its own.
  buffer[0] = 'x';
  utf8ToUtf16(buffer, 4, "abc", 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST(Utf8Round, EveryUnitSurvivesBothWays) {
  // Starts at 1 because a zero unit would end the text. Lone surrogates are included and must
  // survive as well.
  for (uint32_t u = 1; u <= 0xFFFF; ++u) {
    char16_t unit[2] = {static_cast<char16_t>(u), 0};
    // A 16-bit unit takes at most three bytes, plus the terminator.
    char bytes[4];
    utf16ToUtf8(bytes, sizeof bytes, unit);
    char16_t back[2] = {0xAAAA, 0xAAAA};
    utf8ToUtf16(back, 2, bytes, static_cast<uint32_t>(std::strlen(bytes)));
    ASSERT_EQ(back[0], u);
    ASSERT_EQ(utf8Length(bytes), 1u);
  }
}

TEST(Utf8Round, RandomTextsSurviveBothWays) {
  std::mt19937 random(77);
  for (int i = 0; i < 2000; ++i) {
    std::u16string units(random() % 40, u' ');
    // Gives 1 to 0xFFFF, never the zero that would cut the text short.
    for (char16_t& u : units) u = static_cast<char16_t>(1 + random() % 0xFFFF);
    // Room for the worst case of three bytes per unit, so no text is shortened by the conversion.
    std::vector<char> bytes(units.size() * 3 + 1);
    utf16ToUtf8(bytes.data(), static_cast<uint32_t>(bytes.size()), units.c_str());
    uint32_t length = static_cast<uint32_t>(std::strlen(bytes.data()));
    std::vector<char16_t> back(units.size() + 1);
    utf8ToUtf16(back.data(), static_cast<uint32_t>(back.size()), bytes.data(), length);
    ASSERT_EQ(std::u16string(back.data()), units);
    ASSERT_EQ(utf8Length(bytes.data()), units.size());
  }
}

TEST(Utf8Length, CountsByLeadByte) {
  struct Case {
    const char* text;
    uint32_t characters;
  };
  // A sequence counts as one character even when the terminator cuts it short, and each stray
  // continuation byte counts as one. 0xFB leads five bytes and 0xFD six, so the 'x' behind them is
  // the second character.
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9", 1},
      {"\xE2\x82\xAC!", 2},
      {"\xF0\x9F\x98\x80", 1},
      {"\x80\xBF", 2},
      {"\xE2\x82", 1},  // cut short by the terminator
      {"a\xFF\x81", 2},
      {"\xFB\x81\x81\x81\x81x", 2},
      {"\xFD\x81\x81\x81\x81\x81x", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8Length(c.text), c.characters) << c.text;
  EXPECT_EQ(utf8Length(nullptr), 0u);
}

// The text layout sizes its unit buffer with utf8Length: it must match what the
// conversion writes for any bytes at all.
TEST(Utf8Length, MatchesConvertedUnitsOnArbitraryBytes) {
  std::mt19937 random(4321);
  // Most of these end before the length their lead byte announces; both functions must stop at the
  // same place.
  const std::string malformed[] = {
      "\xFF", "\xFE\x80", "\xF7\xBF\xBF", "\xC0", "\x80", "a\xE0\x80", "\xF8\x88\x80\x80",
      "\xFC\x84\x80\x80\x80", "\xED\xA0\x80", "\xC3\xA9\xC3",
  };
  for (const std::string& text : malformed) {
    uint32_t length = static_cast<uint32_t>(text.size());
    // 64 units are more than any text here can produce, so the buffer size never limits the
    // result.
    EXPECT_EQ(utf16Units(text.c_str(), length, 64), utf8Length(text.c_str())) << text;
  }
  for (int i = 0; i < 5000; ++i) {
    std::string text(random() % 24, 'a');
    // Zero bytes are left out: utf8Length stops at the first one, while the conversion goes by the
    // length it is given.
    for (char& ch : text) ch = static_cast<char>(1 + random() % 255);
    uint32_t length = static_cast<uint32_t>(text.size());
    ASSERT_EQ(utf16Units(text.c_str(), length, 64), utf8Length(text.c_str())) << text;
  }
}

}  // namespace
}  // namespace kavrion
