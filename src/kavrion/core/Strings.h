#pragma once
// Number text and encoding conversions over caller buffers: no heap, no printf-style
// formatting, no state. Every function here is safe on null buffers and null texts.
#include <cstdint>

#include "kavrion/core/Limits.h"

namespace kavrion {

// Byte-wise equality of two C texts; the same pointer (null included) is equal,
// a null text equals no other text.
bool strEqual(const char* a, const char* b);
bool strNotEqual(const char* a, const char* b);

namespace strings {

// Signed decimal text into a buffer of size bytes. A null buffer or size 0 writes
// nothing; size 1 gives "". Too small a buffer keeps the lowest digits and may lose the
// sign: -1234 with size 4 gives "234".
void intToText(int32_t value, char* buffer, uint32_t size);

// Unsigned decimal text; the buffer holds at least 11 bytes.
void uintToText(uint32_t value, char* buffer);

// Reverses bytes in place; length 0 means the whole C text.
void reverse(char* text, uint32_t length);

// Puts separator between groups of three digits of an integer text ("-1234567" with
// "," gives "-1,234,567"), in place. capacity is the buffer size in bytes. Returns
// false and leaves the text alone when the result would not fit.
bool insertMagnitudeSeparators(char* text, uint32_t capacity, const char* separator);

// Decimal text of a float with at most 6 significant digits (0.75 -> "0.75",
// 1000000 -> "1e+6", denormals and zeros -> "0", "+INF", "-NAN", ...). The result is
// exact to the bit on every build; buffer holds limits::kFloatTextSize bytes.
// Returns buffer.
char* floatToText(char* buffer, float value);

// UTF-16 to UTF-8 into size bytes, always terminated; stops before a character that
// does not fit. Surrogates are encoded one unit at a time. Returns buffer, or null
// for a null buffer or size 0. A null text gives "".
char* utf16ToUtf8(char* buffer, uint32_t size, const char16_t* text);

// UTF-8 (at most length bytes, stopping at a NUL lead byte) to at most count - 1
// UTF-16 units, terminated. Sequences are decoded by their lead byte without
// validation; values above 0xFFFF keep their low 16 bits. Returns buffer, or null
// for a null buffer or count 0.
char16_t* utf8ToUtf16(char16_t* buffer, uint32_t count, const char* text, uint32_t length);

// Characters of a UTF-8 text counted by lead bytes: exactly the number of units
// utf8ToUtf16 produces for (text, strlen(text)). A null text has 0.
uint32_t utf8Length(const char* text);

namespace detail {

// The lowest-numbered "%N" placeholder in text[0, length): its position, and its
// token length through tokenLength; -1 (tokenLength untouched) when there is none.
int32_t findArg(const char* text, uint32_t length, uint32_t& tokenLength);

// The digit text the arg family inserts, built in scratch (limits::kNumberScratchSize
// bytes); with a non-empty separator the digits are grouped when they fit.
const char* uintArgText(uint32_t value, const char* separator, char* scratch);
const char* intArgText(int32_t value, const char* separator, char* scratch);

}  // namespace detail
}  // namespace strings
}  // namespace kavrion
