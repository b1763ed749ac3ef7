// kavrion::String: exact-growth heap text. Every change that needs n bytes of text and
// does not fit reallocates to exactly n + 1 bytes; nothing shrinks.
#include "kavrion/core/String.h"

#include <cstdlib>
#include <cstring>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Strings.h"

namespace kavrion {

namespace {

// Implements an owning text buffer in which capacity_ counts the terminator and length_ does not,
// so length_ stays below capacity_ whenever a buffer exists. Whole-text changes go through assign,
// and inserts, appends and replacements through replaceBytes; both call regrow when the result
// does not fit. Sources that lie in the own buffer are detected by owns and copied first, because
// growing or moving bytes would destroy them. The arg family finds a placeholder with findArg and
// fills it through the same replace calls.
const char kEmpty[] = "";

uint32_t textLength(const char* text) {
  return text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

}  // namespace

String::String(const char* text) { assign(text); }

String::String(const String& other) { assign(other.c_str()); }

String::String(String&& other) noexcept
    : data_(other.data_), capacity_(other.capacity_), length_(other.length_) {
  // The source is left without a buffer, so its destructor frees nothing and it can be assigned
  // again.
  other.data_ = nullptr;
  other.capacity_ = 0;
  other.length_ = 0;
}

String::~String() { std::free(data_); }

String& String::operator=(const String& other) {
  assignString(other);
  return *this;
}

String& String::operator=(String&& other) noexcept {
  // Without this test a self-move would free the very buffer it is about to take over.
  if (this != &other) {
    std::free(data_);
    data_ = other.data_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
  }
  return *this;
}

String& String::operator=(const char* text) {
  assign(text);
  return *this;
}

// The length decides, not the buffer: assigning an empty text sets length_ to 0 but leaves the old
// bytes in data_.
const char* String::c_str() const { return length_ > 0 ? data_ : kEmpty; }

bool String::owns(const char* p) const {
  if (!data_ || !p) return false;
  // Compared as integers, since ordering pointers into different objects has no specified result
  // in C++.
  auto a = reinterpret_cast<uintptr_t>(p);
  auto b = reinterpret_cast<uintptr_t>(data_);
  return a >= b && a < b + capacity_;
}

// A buffer of exactly n + 1 bytes; the old one is freed only after the caller's
// source (which may lie in it) has been read, so callers copy first when needed.
void String::regrow(uint32_t n, bool keepText) {
  char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
  // Copies the text without its terminator, which the next line writes; n must be at least length_
  // here.
  if (keepText && length_ > 0) std::memcpy(grown, data_, length_);
  grown[keepText ? length_ : 0] = 0;
  std::free(data_);
  data_ = grown;
  capacity_ = n + 1;
}

void String::assign(const char* text) {
  if (text == data_ && data_) return;
  // The copy has its own buffer, so the nested call takes the normal path and ends there.
  if (owns(text)) {  // a tail of the own text: move it down
    String copy(text);
    assign(copy.c_str());
    return;
  }
  uint32_t n = textLength(text);
  // n equal to capacity_ would leave no byte for the terminator: 5 bytes need a capacity of 6. The
  // n > 0 test keeps an empty text from allocating.
  if (n >= capacity_ && n > 0) regrow(n, false);
  length_ = n;
  if (n > 0) std::memcpy(data_, text, static_cast<size_t>(n) + 1);
}

void String::assign(const char* text, uint32_t count) {
  if (text == data_ && data_) {
    if (count < length_) {
      length_ = count;
      data_[length_] = 0;
    }
    return;
  }
  if (owns(text)) {
    String copy(text);
    assign(copy.c_str(), count);
    return;
  }
  // The length is measured even though count is given, so text must be zero-terminated.
  uint32_t n = textLength(text);
  if (count < n) n = count;
  if (n >= capacity_ && n > 0) regrow(n, false);
  length_ = n;
  if (n > 0) {
    std::memcpy(data_, text, n);
    data_[n] = 0;
  }
}

void String::assignString(const String& other) {
  // Equal pointers mean either the same String or two without a buffer, which are both empty;
  // nothing has to change.
  if (other.data_ == data_) return;
  assign(other.c_str());
}

// A null text gives n = 0, so the fill branch of replaceBytes runs but writes nothing.
void String::append(const char* text) { replaceBytes(length_, 0, text, 0, textLength(text)); }

void String::appendString(const String& other) { append(other.c_str()); }

String& String::operator+=(const char* text) {
  append(text);
  return *this;
}

String& String::operator+=(const String& other) {
  append(other.c_str());
  return *this;
}

void String::appendChar(char ch) {
  // A zero byte inside the text would end it early for strlen, strstr and strcmp.
  if (ch == 0) return;
  // Growth is by one byte, so each append to a full buffer reallocates; call reserve before
  // appending in a loop.
  if (length_ + 1 >= capacity_) regrow(length_ + 1, true);
  data_[length_++] = ch;
  data_[length_] = 0;
}

void String::reserve(uint32_t n) {
  uint32_t room = capacity_ > 0 ? capacity_ - 1 : 0;
  if (room >= n) return;
  regrow(n, true);
}

void String::replace(uint32_t pos, uint32_t count, const char* text) {
  replaceBytes(pos, count, text, 0, textLength(text));
}

void String::replaceString(uint32_t pos, uint32_t count, const String& other) {
  replace(pos, count, other.c_str());
}

void String::replaceFill(uint32_t pos, uint32_t count, char fill, uint32_t n) {
  replaceBytes(pos, count, nullptr, fill, n);
}

// The one editing path: [pos, pos + count) clipped to the text becomes n bytes, copied
// from bytes or, when bytes is null, n copies of fill. pos past the end appends.
void String::replaceBytes(uint32_t pos, uint32_t count, const char* bytes, char fill, uint32_t n) {
  if (bytes && owns(bytes)) {  // the move below may overwrite the source
    String copy(bytes);
    replaceBytes(pos, count, copy.c_str(), fill, n);
    return;
  }
  if (pos > length_) pos = length_;
  // Comparing count with the remaining length avoids overflow in pos + count: with length 5, pos 2
  // and count 0xFFFFFFFF, end is 5.
  uint32_t end = count < length_ - pos ? pos + count : length_;
  uint64_t result = static_cast<uint64_t>(length_) - (end - pos) + n;
  // Handled apart because there may be no buffer at all; past this point result is at least 1, so
  // data_ exists.
  if (result == 0) {
    length_ = 0;
    if (data_) data_[0] = 0;
    return;
  }
  if (result >= capacity_) regrow(static_cast<uint32_t>(result), true);
  // The tail moves before the new bytes go in, or a longer replacement would overwrite it. The
  // ranges can overlap, hence memmove. With "abcde", pos 1, count 2 and n 4, "de" moves from 3 to
  // 5 and the result is 7 bytes.
  std::memmove(data_ + pos + n, data_ + end, length_ - end);
  if (bytes)
    std::memcpy(data_ + pos, bytes, n);
  else
    std::memset(data_ + pos, fill, n);
  length_ = static_cast<uint32_t>(result);
  data_[length_] = 0;
}

void String::erase(uint32_t pos, uint32_t count) {
  if (pos >= length_) return;
  uint32_t end = count < length_ - pos ? pos + count : length_;
  std::memmove(data_ + pos, data_ + end, length_ - end);
  length_ -= end - pos;
  data_[length_] = 0;
}

void String::removeLast() {
  if (length_ == 0) return;
  data_[--length_] = 0;
}

String String::substr(uint32_t pos, uint32_t count) const {
  String result;
  if (pos >= length_) return result;
  // assign limits count to the bytes left after pos.
  result.assign(data_ + pos, count);
  return result;
}

String String::directory() const {
  String result;
  const char* slash = length_ > 0 ? std::strrchr(data_, '/') : nullptr;
  // For "a/b/c.png" the last slash is at 3, so 4 bytes are taken: "a/b/".
  if (slash) result.assign(data_, static_cast<uint32_t>(slash - data_) + 1);
  return result;
}

int32_t String::find(const char* text, uint32_t start) const {
  // The start test also covers a String without a buffer, whose length is 0.
  if (!text || start >= length_) return -1;
  const char* hit = std::strstr(data_ + start, text);
  return hit ? static_cast<int32_t>(hit - data_) : -1;
}

uint32_t String::replaceAll(const char* token, const char* with) {
  if (!token || !*token) return 0;
  if (!with) with = "";
  if (owns(token) || owns(with)) {  // replacing may move or rewrite them
    String tokenCopy(token);
    String withCopy(with);
    return replaceAll(tokenCopy.c_str(), withCopy.c_str());
  }
  const uint32_t tokenLength = static_cast<uint32_t>(std::strlen(token));
  const uint32_t withLength = static_cast<uint32_t>(std::strlen(with));
  uint32_t count = 0;
  // The search resumes behind the inserted text. "aaa" with "a" replaced by "aa" is hit at 0, 2
  // and 4, becomes six letters and returns 3; resuming at the hit itself would never end.
  for (int32_t at = find(token); at >= 0;
       at = find(token, static_cast<uint32_t>(at) + withLength)) {
    replace(static_cast<uint32_t>(at), tokenLength, with);
    ++count;
  }
  return count;
}

bool String::replaceFirst(const char* token, const String& with) {
  if (!token || !*token) return false;
  const int32_t at = find(token);
  if (at < 0) return false;
  // The token length is read before the edit starts, and with may be this String because
  // replaceBytes copies an own source.
  replace(static_cast<uint32_t>(at), static_cast<uint32_t>(std::strlen(token)), with.c_str());
  return true;
}

int32_t String::findArg(uint32_t& tokenLength) const {
  return strings::detail::findArg(c_str(), length_, tokenLength);
}

// Inserted text is searched again by later arg calls, so a "%2" inside it can be taken as a
// placeholder.
String& String::arg(const char* text, uint32_t width, char fill) {
  if (owns(text)) {  // reserve may move the buffer under it
    String copy(text);
    return arg(copy.c_str(), width, fill);
  }
  uint32_t token = 0;
  int32_t found = findArg(token);
  if (found < 0) return *this;
  uint32_t pos = static_cast<uint32_t>(found);
  uint32_t n = textLength(text);
  if (n < width) {
    // Reserves the final length, so the two edits below allocate at most once. "HP %1" with "42",
    // width 5 and fill '0' reserves 5 - 2 + 5 = 8 bytes, becomes "HP 000" and then "HP 00042".
    reserve(length_ - token + width);
    replaceFill(pos, token, fill, width - n);
    replace(pos + width - n, 0, text);
  } else {
    replace(pos, token, text);
  }
  return *this;
}

String& String::arg(const String& text, uint32_t width, char fill) {
  return arg(text.c_str(), width, fill);
}

String& String::argUInt(uint32_t value, uint32_t width, char fill, const char* separator) {
  char scratch[limits::kNumberScratchSize];
  return arg(strings::detail::uintArgText(value, separator, scratch), width, fill);
}

String& String::argInt(int32_t value, uint32_t width, char fill, const char* separator) {
  char scratch[limits::kNumberScratchSize];
  return arg(strings::detail::intArgText(value, separator, scratch), width, fill);
}

// A null text equals no String, not even an empty one, although assign treats null as "".
bool String::equals(const char* text) const { return strEqual(c_str(), text); }

bool operator<(const String& a, const String& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; }

bool operator==(const String& a, const String& b) { return a.equals(b.c_str()); }
bool operator!=(const String& a, const String& b) { return !a.equals(b.c_str()); }
bool operator==(const String& a, const char* b) { return a.equals(b); }
bool operator!=(const String& a, const char* b) { return !a.equals(b); }

String operator+(const String& a, const String& b) {
  String result;
  // Both appends then fit without reallocating; for two empty texts reserve(0) allocates nothing.
  result.reserve(a.length() + b.length());
  result.append(a.c_str());
  result.append(b.c_str());
  return result;
}

String operator+(const String& a, const char* b) {
  String result;
  result.reserve(a.length() + static_cast<uint32_t>(b ? std::strlen(b) : 0));
  result.append(a.c_str());
  result.append(b);
  return result;
}

}  // namespace kavrion
