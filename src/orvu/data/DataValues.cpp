// orvu::DataValues: whole-text number, boolean, pair and name readers with their
// diagnostics.
#include "orvu/data/DataValues.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "kavrion/core/Log.h"
#include "kavrion/filesystem/Path.h"
#include "orvu/data/DataDocument.h"

namespace orvu {
namespace {

// Turns attribute text into typed values. The scan functions read one number at a pointer and
// return where it ends, or null; the parse functions wrap them so that only blanks may surround
// the number, and the single-number readers add the caller's fallback and a diagnostic. Pairs use
// the scanners directly, since a second number follows the first. Line numbers in the diagnostics
// come from the document that a DataDocument::Reading has made current.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

const char* skipBlanks(const char* p) {
  while (isBlank(*p)) ++p;
  return p;
}

int32_t digitValue(char c, uint32_t base) {
  int32_t value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  // A digit too large for the base gives -1 and so ends the scan: 'a' is 10 in base 16 but no
  // digit in base 10.
  return value >= 0 && static_cast<uint32_t>(value) < base ? value : -1;
}

// Digits of one integer from p (no sign); the magnitude saturates above 2^32.
// Null when there is no digit; else where the number ends.
const char* scanMagnitude(const char* p, bool allowHex, uint64_t& magnitude) {
  uint32_t base = 10;
  // Only the prefix changes the base, so "010" reads as decimal 10. A hexadecimal digit must
  // follow it: "0x" alone fails instead of reading as 0.
  if (allowHex && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (digitValue(*p, base) < 0) return nullptr;
  magnitude = 0;
  for (; digitValue(*p, base) >= 0; ++p) {
    magnitude = magnitude * base + static_cast<uint64_t>(digitValue(*p, base));
    // Clamped after each digit, so that a long text can't wrap the 64-bit value round to a small
    // one. 2^32 lies above the limits the callers test, so a clamped number still counts as out of
    // range.
    if (magnitude > 0x100000000ull) magnitude = 0x100000000ull;
  }
  return p;
}

// One signed 32-bit number at p; null when there is none or it is out of range.
const char* scanInt(const char* p, bool allowHex, int32_t& value) {
  bool negative = *p == '-';
  if (negative) ++p;
  uint64_t magnitude = 0;
  p = scanMagnitude(p, allowHex, magnitude);
  // The negative side reaches one further: "-2147483648" reads, "2147483648" does not.
  if (!p || magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return nullptr;
  int64_t signedValue = static_cast<int64_t>(magnitude);
  value = static_cast<int32_t>(negative ? -signedValue : signedValue);
  return p;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* p) {
  while (isDigit(*p)) ++p;
  return p;
}

// 10^0 .. 10^22: exact in double.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double nearest to digits x 10^exponent when both parts are exact in double
// (at most 15 significant digits, |exponent| <= 22): one correctly rounded
// multiplication or division, so the same double as strtod gives. False when the
// number needs strtod.
bool exactDecimal(const char* p, const char* end, bool negative, double& value) {
  uint64_t digits = 0;
  int32_t significant = 0;
  int32_t exponent = 0;
  bool fraction = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      fraction = true;
      continue;
    }
    // Leading zeros use up none of the 15 digits, but after the point they still lower the
    // exponent: "0.05" ends as digits 5 and exponent -2, so 5 / 100.
    if (digits == 0 && *p == '0') {
      if (fraction) --exponent;
      continue;
    }
    // 15 digits stay below 2^53, so the conversion to double is exact.
    if (++significant > 15) return false;
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    if (fraction) --exponent;
  }
  if (p < end) {  // the exponent part
    ++p;
    bool minus = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    int32_t written = 0;
    for (; p < end; ++p) {
      // Tested before each digit, so written gets no higher than 10009 and can't overflow; a
      // longer exponent is left to strtod.
      if (written > 1000) return false;
      written = written * 10 + (*p - '0');
    }
    // "1.5e3" has digits 15 and exponent -1 + 3 = 2, so it becomes 15 x 100 = 1500.
    exponent += minus ? -written : written;
  }
  // Zero needs no power of ten, so the exponent limit below doesn't apply to it; "-0" keeps its
  // sign.
  if (digits == 0) {
    value = negative ? -0.0 : 0.0;
    return true;
  }
  if (exponent < -22 || exponent > 22) return false;
  double magnitude = static_cast<double>(digits);
  // Dividing by an exact power rounds once; multiplying by 10^-n would start from a factor that is
  // already rounded.
  magnitude = exponent < 0 ? magnitude / kPowersOfTen[-exponent]
                           : magnitude * kPowersOfTen[exponent];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The decimal form only (strtod alone would also take blanks, hexadecimal,
// "inf" and "nan"): sign, digits with an optional fraction, optional exponent.
const char* scanFloat(const char* p, float& value) {
  const char* start = p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* number = p;
  bool digits = isDigit(*p);
  p = skipDigits(p);
  if (*p == '.') {
    // A digit on either side of the point is enough: "5." and ".5" read, "." does not.
    digits = digits || isDigit(p[1]);
    p = skipDigits(p + 1);
  }
  if (!digits) return nullptr;
  if (*p == 'e' || *p == 'E') {
    const char* exponent = p + 1;
    if (*exponent == '-' || *exponent == '+') ++exponent;
    // An 'e' without digits after it is left unread: "2em" ends at the 'e', and parseFloat then
    // fails.
    if (isDigit(*exponent)) p = skipDigits(exponent);
  }
  double parsed = 0.0;
  if (!exactDecimal(number, p, negative, parsed)) {
    char* end = nullptr;
    parsed = std::strtod(start, &end);
    // strtod follows the locale's decimal point, so it may stop earlier than the scan did; such a
    // value is refused rather than cut short.
    if (end != p) return nullptr;
  }
  float narrowed = static_cast<float>(parsed);
  // Tested after narrowing: "1e39" is finite as a double but infinite as a float.
  if (!std::isfinite(narrowed)) return nullptr;
  value = narrowed;
  return p;
}

// Only a is lowered, so b must be given in lower case. Both must end together: "y" does not equal
// "yes".
bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    if (x != *b) return false;
  }
  return *a == *b;
}

bool atEnd(const char* p) { return p && *skipBlanks(p) == 0; }

// Gives an empty text when no document is current or the line is unknown, so the diagnostic merely
// loses its place. Otherwise the result lies in the caller's buffer and lives as long as that
// does.
const char* where(const pugi::xml_node& element, char* buffer, size_t size) {
  const DataDocument* document = DataDocument::current();
  uint32_t line = document ? document->lineOf(element) : 0;
  if (line == 0) return "";
  std::snprintf(buffer, size, "%s:%u: ", document->name().c_str(), line);
  return buffer;
}

constexpr const char* kReadInt = "orvu::DataValues::readInt";
constexpr const char* kReadUInt = "orvu::DataValues::readUInt";
constexpr const char* kReadFloat = "orvu::DataValues::readFloat";
constexpr const char* kReadBool = "orvu::DataValues::readBool";
constexpr const char* kReadPair = "orvu::DataValues::readIntPair";
constexpr const char* kReadFloatPair = "orvu::DataValues::readFloatPair";

}  // namespace

bool DataValues::parseInt(const char* text, int32_t& value) {
  // Read into a local, so that the caller's value changes only on success.
  int32_t read = 0;
  const char* end = scanInt(skipBlanks(text), true, read);
  if (!atEnd(end)) return false;
  value = read;
  return true;
}

bool DataValues::parseUInt(const char* text, uint32_t& value) {
  uint64_t magnitude = 0;
  const char* end = scanMagnitude(skipBlanks(text), true, magnitude);
  // No sign is scanned, so "-1" fails instead of wrapping to 4294967295. The range test also
  // catches the clamped 2^32.
  if (!atEnd(end) || magnitude > 0xFFFFFFFFull) return false;
  value = static_cast<uint32_t>(magnitude);
  return true;
}

bool DataValues::parseFloat(const char* text, float& value) {
  float read = 0.0f;
  const char* end = scanFloat(skipBlanks(text), read);
  if (!atEnd(end)) return false;
  value = read;
  return true;
}

namespace {

void printNumber(int32_t value, char* text, size_t size) { std::snprintf(text, size, "%d", value); }
void printNumber(uint32_t value, char* text, size_t size) { std::snprintf(text, size, "%u", value); }
void printNumber(float value, char* text, size_t size) {
  std::snprintf(text, size, "%g", static_cast<double>(value));
}

// The attribute's number, or missing: when it is absent, and with a diagnostic
// when its text does not read.
template <typename T>
T readNumber(const pugi::xml_node& element, const pugi::xml_attribute& attribute, T missing,
             bool (*parse)(const char*, T&), const char* function, const char* what) {
  if (!attribute) return missing;
  T value = missing;
  if (parse(attribute.value(), value)) return value;
  char shown[32];
  printNumber(missing, shown, sizeof shown);
  DataValues::report(function, element, "%s '%s' is not %s: read as %s", attribute.name(),
                     attribute.value(), what, shown);
  return missing;
}

}  // namespace

int32_t DataValues::readInt(const pugi::xml_node& element, const char* name, int32_t missing) {
  return readInt(element, element.attribute(name), missing);
}

int32_t DataValues::readInt(const pugi::xml_node& element, const pugi::xml_attribute& attribute,
                            int32_t missing) {
  return readNumber(element, attribute, missing, parseInt, kReadInt, "an integer");
}

uint32_t DataValues::readUInt(const pugi::xml_node& element, const char* name, uint32_t missing) {
  return readNumber(element, element.attribute(name), missing, parseUInt, kReadUInt,
                    "an unsigned integer");
}

float DataValues::readFloat(const pugi::xml_node& element, const char* name, float missing) {
  return readNumber(element, element.attribute(name), missing, parseFloat, kReadFloat,
                    "a number");
}

bool DataValues::readBool(const pugi::xml_node& element, const char* name, bool missing) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return missing;
  static const char* const kWords[] = {"true", "false", "yes", "no", "1", "0"};
  bool known = false;
  for (const char* word : kWords) known = known || equalsIgnoringCase(attribute.value(), word);
  // The word list only decides whether to report: "yep" is not in it, yet as_bool reads it as true
  // from its first letter.
  bool value = attribute.as_bool();
  if (!known) {
    report(kReadBool, element, "%s '%s' is not true or false: read as %s", name,
           attribute.value(), value ? "true" : "false");
  }
  return value;
}

namespace {

bool scanPairInt(const char* p, const char*& end, int32_t& value) {
  // Without hexadecimal, the scan of "0x10 5" ends at the 'x', which is no blank, and the pair
  // fails.
  end = scanInt(p, false, value);
  return end != nullptr;
}

bool scanPairFloat(const char* p, const char*& end, float& value) {
  end = scanFloat(p, value);
  return end != nullptr;
}

// Two numbers separated by blanks and nothing else; the zero pair when missing or
// malformed (reported).
template <typename Pair, typename Number>
Pair readPair(const pugi::xml_node& element, const char* name, const char* function,
              bool (*scan)(const char*, const char*&, Number&), const char* what) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return {};
  Pair pair;
  const char* end = nullptr;
  // The conditions must run in this order, each starting where the last one ended. For "12 -4" x
  // ends at the blank, y reads -4 and atEnd finds nothing more; "12,4" fails at the comma. A
  // failure after the first number leaves pair half filled, which is why a fresh zero pair is
  // returned below.
  bool read = scan(skipBlanks(attribute.value()), end, pair.x) && isBlank(*end) &&
              scan(skipBlanks(end), end, pair.y) && atEnd(end);
  if (!read) {
    DataValues::report(function, element, "%s '%s' is not a pair of %s: read as 0 0", name,
                       attribute.value(), what);
    return {};
  }
  return pair;
}

}  // namespace

kavrion::Point DataValues::readIntPair(const pugi::xml_node& element, const char* name) {
  return readPair<kavrion::Point, int32_t>(element, name, kReadPair, scanPairInt, "integers");
}

kavrion::Vector2 DataValues::readFloatPair(const pugi::xml_node& element, const char* name) {
  return readPair<kavrion::Vector2, float>(element, name, kReadFloatPair, scanPairFloat,
                                           "numbers");
}

kavrion::String DataValues::readPath(const pugi::xml_node& element, const char* name) {
  kavrion::String path(element.attribute(name).as_string());
  kavrion::filesystem::fixSlashes(path);
  return path;
}

void DataValues::report(const char* function, const pugi::xml_node& element, const char* format,
                        ...) {
  // vsnprintf cuts a longer message to 511 characters and still ends it with a zero.
  char message[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  char place[320];
  const char* tag = element.name();
  // The brackets are printed only for an element with a name; a null element has an empty one.
  kavrion::log("%s: %s%s%s%s%s", function, where(element, place, sizeof place), tag[0] ? "<" : "",
               tag, tag[0] ? "> " : "", message);
}

void DataValues::reportTooLong(const pugi::xml_node& element, const char* name, const char* text,
                               uint32_t capacity) {
  // capacity counts the terminating zero, so a text of exactly that many bytes is already too
  // long.
  report("orvu::DataValues::readName", element, "%s '%s' has %u bytes or more: left empty", name,
         text, capacity);
}

}  // namespace orvu
