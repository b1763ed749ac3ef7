#pragma once
// kavrion::String: the engine's heap text of UTF-8 bytes. Each String owns its buffer
// (malloc/free, copies copy bytes). Growth is exact: a result of n bytes that does not
// fit gets a buffer of exactly n + 1 bytes; nothing ever shrinks. There is no buffer
// until the first non-empty text arrives. Lengths and positions are bytes (uint32);
// positions returned are int32 with -1 meaning none.
//
// Placeholders: "%1", "%2", ... are filled one per arg call, lowest number first; the
// number is read as strtoul reads it, so "%+2" is a placeholder and "%0", "100%" and
// "%LEVEL_NAME%" are not.
#include <cstdint>

namespace kavrion {

class String {
 public:
  String() = default;
  String(const char* text);  // NOLINT: implicit, as texts are passed everywhere
  String(const String& other);
  String(String&& other) noexcept;
  ~String();

  String& operator=(const String& other);  // assignString
  String& operator=(String&& other) noexcept;
  String& operator=(const char* text);  // assign

  // The text; "" when empty. Valid until the String changes.
  const char* c_str() const;
  // The buffer itself, null when there is none.
  char* data() { return data_; }
  const char* data() const { return data_; }
  uint32_t length() const { return length_; }
  uint32_t capacity() const { return capacity_; }
  bool isEmpty() const { return length_ == 0; }
  char operator[](uint32_t index) const { return c_str()[index]; }

  // The own buffer as source is ignored; a null text counts as "".
  void assign(const char* text);
  // The first min(count, strlen(text)) bytes; the own buffer cuts to min(count, length).
  void assign(const char* text, uint32_t count);
  void assignString(const String& other);
  void clear() { assign(""); }

  void append(const char* text);
  void appendString(const String& other);
  String& operator+=(const char* text);
  String& operator+=(const String& other);
  // ch = 0 is ignored.
  void appendChar(char ch);

  // Room for n bytes of text (buffer n + 1 when it grows), keeping the text.
  void reserve(uint32_t n);

  // Replaces [pos, pos + count) clipped to the text; pos at or past the end appends.
  void replace(uint32_t pos, uint32_t count, const char* text);
  void replaceString(uint32_t pos, uint32_t count, const String& other);
  // Replaces the range by n copies of fill.
  void replaceFill(uint32_t pos, uint32_t count, char fill, uint32_t n);
  // Replaces every occurrence of token, left to right, never inside text put in by
  // an earlier replacement; returns how many there were ("" matches nothing).
  uint32_t replaceAll(const char* token, const char* with);
  // Replaces the first occurrence of token; false when there is none ("" matches nothing).
  bool replaceFirst(const char* token, const String& with);
  void erase(uint32_t pos, uint32_t count);
  void removeLast();

  // min(count, length - pos) bytes from pos (pos <= length; past the end gives "").
  String substr(uint32_t pos, uint32_t count) const;
  // The text up to and including its last "/"; "" when there is none.
  String directory() const;

  // First occurrence of text at or after start; -1 when start >= length or not found.
  int32_t find(const char* text, uint32_t start = 0) const;
  // Position of the lowest-numbered placeholder and its token length; -1 when none
  // (tokenLength is then not written).
  int32_t findArg(uint32_t& tokenLength) const;

  // Fills the lowest-numbered placeholder with text right-aligned in width bytes of
  // fill; unchanged when there is no placeholder.
  String& arg(const char* text, uint32_t width = 0, char fill = ' ');
  String& arg(const String& text, uint32_t width = 0, char fill = ' ');
  // Decimal number, digits grouped by separator when it is non-empty.
  String& argUInt(uint32_t value, uint32_t width = 0, char fill = ' ', const char* separator = "");
  String& argInt(int32_t value, uint32_t width = 0, char fill = ' ', const char* separator = "");

  // Byte-wise, case-sensitive; an empty String equals "".
  bool equals(const char* text) const;

 private:
  void replaceBytes(uint32_t pos, uint32_t count, const char* bytes, char fill, uint32_t n);
  void regrow(uint32_t n, bool keepText);
  bool owns(const char* p) const;

  char* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
};

// Byte order with bytes compared as unsigned; the key order of maps keyed by String.
bool operator<(const String& a, const String& b);
bool operator==(const String& a, const String& b);
bool operator!=(const String& a, const String& b);
bool operator==(const String& a, const char* b);
bool operator!=(const String& a, const char* b);
// a followed by b in a buffer of exactly length a + length b + 1 (none when empty).
String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);

}  // namespace kavrion
