// Number text (integers, digit groups, floats) and UTF-8/UTF-16 conversion over
// caller buffers, plus the C text comparisons. Integer arithmetic only, so the
// results are the same on every build and compiler.
#include "kavrion/core/Strings.h"

#include <cstring>

namespace kavrion {

// Compares C texts, turns numbers into decimal text, converts between UTF-8 and UTF-16, and
// locates numbered placeholders. Integers are written lowest digit first and turned round by
// reverse; separators are inserted afterwards in the same buffer. floatToText gets rounded digits
// and an exponent from floatDigits and leaves the layout to formatDigits. The functions keep no
// state and write into buffers of the caller, some of which are passed without a size.
bool strEqual(const char* a, const char* b) {
  if (a == b) return true;
  // Two nulls were equal above; a null and "" are different.
  if (!a || !b) return false;
  return std::strcmp(a, b) == 0;
}

bool strNotEqual(const char* a, const char* b) { return !strEqual(a, b); }

namespace strings {

void reverse(char* text, uint32_t length) {
  if (!text) return;
  // A length of 0 means "measure it", so the text must then be terminated.
  if (length == 0) length = static_cast<uint32_t>(std::strlen(text));
  for (uint32_t i = 0, j = length; i + 1 < j; ++i, --j) {
    char c = text[i];
    text[i] = text[j - 1];
    text[j - 1] = c;
  }
}

void intToText(int32_t value, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return;
  // Widened before negating, because -2147483648 has no positive counterpart in 32 bits.
  uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(value))
                                 : static_cast<uint64_t>(value);
  uint32_t n = 0;
  if (size > 1) {
    // Digits come lowest first, so a short buffer keeps the low ones: 12345 with size 4 gives
    // "345".
    do {
      buffer[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0 && n < size - 1);
  }
  if (value < 0 && n < size - 1) buffer[n++] = '-';
  // The terminator has to precede reverse, which calls strlen when n is 0, as happens with size 1.
  buffer[n] = 0;
  reverse(buffer, n);
}

// No size is passed: the buffer needs up to 11 bytes, ten digits and the terminator.
void uintToText(uint32_t value, char* buffer) {
  if (!buffer) return;
  uint32_t n = 0;
  do {
    buffer[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  buffer[n] = 0;
  reverse(buffer, n);
}

bool insertMagnitudeSeparators(char* text, uint32_t capacity, const char* separator) {
  if (!text || !separator) return false;
  bool sign = text[0] == '-';
  char* digits = text + (sign ? 1 : 0);
  uint64_t count = std::strlen(digits);
  // Seven digits give (7 - 1) / 3 = 2 separators, while three give none.
  uint64_t groups = count > 0 ? (count - 1) / 3 : 0;
  uint64_t sepLength = std::strlen(separator);
  uint64_t result = count + groups * sepLength;
  // The sign and the terminator need room too; on false the text is unchanged, so callers can
  // still use the plain number.
  if (result + (sign ? 1 : 0) >= capacity) return false;
  if (groups == 0 || sepLength == 0) return true;
  // From the end backwards, so the digits move only once and never over themselves.
  uint64_t to = result;
  uint64_t from = count;
  digits[to] = 0;
  for (uint64_t done = 0; from > 0; ++done) {
    // done counts digits moved so far, so a separator goes in after each third digit from the
    // right as long as more follow: "1234567" with "," becomes "1,234,567".
    if (done > 0 && done % 3 == 0) {
      to -= sepLength;
      std::memcpy(digits + to, separator, sepLength);
    }
    digits[--to] = digits[--from];
  }
  return true;
}

// --- float text -----------------------------------------------------------------

namespace {

// T[k] = floor(2^(8k - 91) / 10^decimalExponent(k)), computed exactly in big integers.
constexpr uint32_t kFloatScales[32] = {
    0xF0BDC21A, 0x3DA137D5, 0x9DC5ADA8, 0x2863C1F5, 0x6765C793, 0x1A784379,
    0x43C33C19, 0xAD78EBC5, 0x2C68AF0B, 0x71AFD498, 0x1D1A94A2, 0x4A817C80,
    0xBEBC2000, 0x30D40000, 0x7D000000, 0x20000000, 0x51EB851E, 0xD1B71758,
    0x35AFE535, 0x89705F41, 0x232F3302, 0x5A126E1A, 0xE69594BE, 0x3B07929F,
    0x971DA050, 0x26AF8533, 0x63090312, 0xFD87B5F2, 0x40E75996, 0xA6274BBD,
    0x2A890926, 0x6CE3EE76,
};

int32_t decimalExponent(int32_t k) { return ((77 * k + 63) >> 5) - 38; }

// Six significant digits of a normal float, rounded on the seventh; slot 0 is the
// carry slot. Returns the decimal exponent of slot 1.
int32_t floatDigits(uint32_t bits, char slots[8]) {
  uint32_t e = (bits >> 23) & 0xFF;
  uint32_t m = (0x800000u | (bits & 0x7FFFFF)) << 8;
  // The upper exponent bits choose the scale; the lower three set the shift below.
  uint32_t k = e >> 3;
  uint64_t product = static_cast<uint64_t>(kFloatScales[k]) * m;
  // v is fixed point with 28 fraction bits, so its top four bits hold the leading digit. For 1.0,
  // e is 127, k is 15, the shift is 0 and v becomes 2^28 + 1, with d = 0.
  uint32_t v = (static_cast<uint32_t>(product >> 32) + 1) >> (7 - (e & 7));
  int32_t d = decimalExponent(static_cast<int32_t>(k));
  // A value below 1 has no leading digit yet; each factor of 10 is balanced by lowering d.
  while (v < (1u << 28)) {
    v *= 10;
    --d;
  }
  slots[0] = '0';
  for (int i = 1; i <= 7; ++i) {
    slots[i] = static_cast<char>('0' + (v >> 28));
    // Dropping the digit just taken leaves less than 2^28, so ten times that still fits in 32
    // bits.
    v = (v & 0x0FFFFFFF) * 10;
  }
  if (slots[7] >= '5') ++slots[6];
  // Runs right to left so that a carry can ripple: 999999 rounded up leaves '1' in slot 0 and
  // zeros behind it.
  for (int i = 6; i >= 1; --i) {
    if (slots[i] > '9') {
      slots[i] -= 10;
      ++slots[i - 1];
    }
  }
  return d;
}

char* putDigits(char* out, const char* digits, int32_t count) {
  for (int32_t i = 0; i < count; ++i) *out++ = digits[i];
  return out;
}

char* putZeros(char* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) *out++ = '0';
  return out;
}

// Lays out q digits whose first has the decimal weight 10^E. a is the number of places before the
// point and z the zeros directly after it. The digits "15" give "1500" for E = 3, "0.015" for E =
// -2 and "1.5e+7" for E = 7.
void formatDigits(char* out, bool negative, const char* digits, int32_t q, int32_t E) {
  bool plain = E > -6 && E < 6;
  int32_t a = plain ? (E >= 0 ? E + 1 : 0) : 1;
  int32_t z = plain && E < 0 ? -E - 1 : 0;
  if (negative) *out++ = '-';
  if (a > 0) {
    out = putDigits(out, digits, q < a ? q : a);
    if (a > q) out = putZeros(out, a - q);
  } else {
    *out++ = '0';
  }
  if (q > a) {
    *out++ = '.';
    out = putZeros(out, z);
    out = putDigits(out, digits + a, q - a);
  }
  if (!plain) {
    *out++ = 'e';
    *out++ = E < 0 ? '-' : '+';
    uintToText(static_cast<uint32_t>(E < 0 ? -E : E), out);
    return;
  }
  *out = 0;
}

}  // namespace

// The buffer has no size parameter and needs up to 14 bytes, as for "-0.0000123456" with its
// terminator.
char* floatToText(char* buffer, float value) {
  if (!buffer) return nullptr;
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  bool negative = (bits >> 31) != 0;
  uint32_t e = (bits >> 23) & 0xFF;
  // Zero and subnormal values both print as "0", without a sign; floatDigits relies on the
  // implicit leading bit that they lack.
  if (e == 0) {
    std::strcpy(buffer, "0");
    return buffer;
  }
  if (e == 255) {
    bool nan = (bits & 0x7FFFFF) != 0;
    std::strcpy(buffer, negative ? (nan ? "-NAN" : "-INF") : (nan ? "+NAN" : "+INF"));
    return buffer;
  }
  char slots[8];
  int32_t d = floatDigits(bits, slots);
  bool carried = slots[0] != '0';
  int32_t first = carried ? 0 : 1;
  int32_t last = 6;
  while (last > first && slots[last] == '0') --last;
  const char* digits = slots + first;
  int32_t q = last - first + 1;
  // A digit in the carry slot stands one decimal place higher than slot 1, so the exponent rises
  // by one.
  formatDigits(buffer, negative, digits, q, carried ? d + 1 : d);
  return buffer;
}

// --- UTF conversion -------------------------------------------------------------

char* utf16ToUtf8(char* buffer, uint32_t size, const char16_t* text) {
  if (!buffer || size == 0) return nullptr;
  uint32_t n = 0;
  for (const char16_t* p = text; p && *p; ++p) {
    uint32_t u = *p;
    uint32_t bytes = u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    // A character is written whole or not at all, and size - 1 keeps a byte for the terminator.
    if (n + bytes > size - 1) break;
    if (bytes == 1) {
      buffer[n++] = static_cast<char>(u);
    } else if (bytes == 2) {
      buffer[n++] = static_cast<char>(0xC0 | (u >> 6));
      buffer[n++] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
      // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
      buffer[n++] = static_cast<char>(0xE0 | (u >> 12));
      buffer[n++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      buffer[n++] = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  buffer[n] = 0;
  return buffer;
}

namespace {

uint32_t leadingOnes(uint8_t byte) {
  uint32_t n = 0;
  while (n < 8 && (byte & (0x80u >> n))) ++n;
  return n;
}

}  // namespace

// length limits the bytes read and count the units written, terminator included. The number of
// leading ones in the first byte gives the sequence length. E2 82 AC has three, so the value goes
// 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 0x20AC.
char16_t* utf8ToUtf16(char16_t* buffer, uint32_t count, const char* text, uint32_t length) {
  if (!buffer || count == 0) return nullptr;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  uint32_t out = 0;
  uint32_t i = 0;
  while (bytes && i < length && bytes[i] != 0 && out < count - 1) {
    uint32_t n = leadingOnes(bytes[i]);
    // n = 1 is a stray continuation byte: its low 6 bits, like any lead.
    uint32_t value = n == 0 ? bytes[i] : (n >= 7 ? 0 : bytes[i] & (0x7Fu >> n));
    ++i;
    bool cut = false;
    for (uint32_t f = 1; f < n; ++f, ++i) {
      if (i >= length) {
        cut = true;
        break;
      }
      value = value * 64 + (bytes[i] & 0x3F);
    }
    // A sequence cut off by length still stores the bits gathered so far, and then the loop ends.
    buffer[out++] = static_cast<char16_t>(value & 0xFFFF);
    if (cut) break;
  }
  buffer[out] = 0;
  return buffer;
}

uint32_t utf8Length(const char* text) {
  if (!text) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  uint32_t characters = 0;
  uint32_t i = 0;
  while (bytes[i] != 0) {
    uint32_t n = leadingOnes(bytes[i]);
    uint32_t step = n == 0 ? 1 : n;  // a stray continuation byte counts alone
    ++characters;
    for (uint32_t f = 0; f < step; ++f, ++i) {
      // Checked for each byte, so a sequence broken off by the terminator counts as one character
      // and nothing behind it is read.
      if (bytes[i] == 0) return characters;
    }
  }
  return characters;
}

// --- placeholders and arg digits ------------------------------------------------

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtoul in base 10 as the 32-bit runtime does it: blanks, a sign, digits; too large
// a magnitude gives 0xFFFFFFFF, a minus negates modulo 2^32. Returns the end.
const char* parsePlaceholderNumber(const char* p, uint32_t& number) {
  const char* start = p;
  while (isBlank(*p)) ++p;
  bool minus = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') {
    number = 0;
    // Without a digit the end is the original start, before any blanks or sign.
    return start;
  }
  uint64_t value = 0;
  bool overflow = false;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Clamping keeps value * 10 within 64 bits, while the loop still consumes the remaining digits
    // so that the token covers the entire number.
    if (value > 0xFFFFFFFFull) {
      overflow = true;
      value = 0xFFFFFFFFull;
    }
  }
  uint32_t v = static_cast<uint32_t>(value);
  number = overflow ? 0xFFFFFFFFu : (minus ? 0u - v : v);
  return p;
}

}  // namespace

namespace detail {

// text must be terminated at length, since the number parser stops at a non-digit rather than at
// length. In "%2 of %1" the hit at 0 is replaced by the one at 6, because 1 is lower than 2, and
// tokenLength is 2.
int32_t findArg(const char* text, uint32_t length, uint32_t& tokenLength) {
  if (!text || length < 2) return -1;
  int32_t best = -1;
  uint32_t bestNumber = 0;
  uint32_t bestLength = 0;
  for (uint32_t i = 0; i + 1 < length; ++i) {
    if (text[i] != '%') continue;
    uint32_t n = 0;
    const char* end = parsePlaceholderNumber(text + i + 1, n);
    // Skips "%" without a number and "%0", as well as overflowing numbers and "%-1", which both
    // parse to 0xFFFFFFFF.
    if (n == 0 || n == 0xFFFFFFFFu) continue;
    // An equal number does not replace the earlier hit, so the leftmost of several "%1" is filled
    // first.
    if (best >= 0 && n >= bestNumber) continue;
    best = static_cast<int32_t>(i);
    bestNumber = n;
    // Counted from the percent sign, so blanks and a sign before the digits belong to the token.
    bestLength = static_cast<uint32_t>(end - (text + i));
  }
  if (best >= 0) tokenLength = bestLength;
  return best;
}

// scratch must hold kNumberScratchSize bytes and is itself returned, so the result lives only as
// long as the caller's array.
const char* uintArgText(uint32_t value, const char* separator, char* scratch) {
  uintToText(value, scratch);
  if (separator && *separator)
    insertMagnitudeSeparators(scratch, limits::kNumberScratchSize - 1, separator);
  return scratch;
}

const char* intArgText(int32_t value, const char* separator, char* scratch) {
  intToText(value, scratch, limits::kNumberScratchSize);
  // The result can be ignored: when the grouped form does not fit, the ungrouped digits remain in
  // scratch.
  if (separator && *separator)
    insertMagnitudeSeparators(scratch, limits::kNumberScratchSize, separator);
  return scratch;
}

}  // namespace detail
}  // namespace strings
}  // namespace kavrion
