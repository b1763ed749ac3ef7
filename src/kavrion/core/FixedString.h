#pragma once
// kavrion::FixedString<N>: a text in a buffer of N bytes (at most N - 1 bytes of text,
// always terminated). Any operation whose result would hold N or more bytes of text is
// refused and leaves the FixedString unchanged (the editing operations return false);
// a constructor given too long a text leaves it empty. Placeholders follow String.
#include <cstdint>
#include <cstring>

#include "kavrion/core/Limits.h"
#include "kavrion/core/String.h"
#include "kavrion/core/Strings.h"

namespace kavrion {

template <uint32_t N>
class FixedString {
  static_assert(N >= 2, "a FixedString holds at least one byte of text");

 public:
  FixedString() = default;
  FixedString(const char* text) { assign(text); }  // NOLINT: implicit, like String
  FixedString(const String& text) { assign(text.c_str()); }  // NOLINT
  // Plain copies keep the type trivially copyable, so fixed-size records holding
  // FixedStrings can be copied and written as bytes.
  FixedString(const FixedString& other) = default;
  FixedString& operator=(const FixedString& other) = default;

  static constexpr uint32_t capacity() { return N; }
  const char* c_str() const { return buf_; }
  uint32_t length() const { return length_; }
  bool isEmpty() const { return length_ == 0; }
  char operator[](uint32_t index) const { return buf_[index]; }
  void clear() {
    length_ = 0;
    buf_[0] = 0;
  }

  // The own buffer as source is ignored; a null text counts as "".
  bool assign(const char* text) {
    if (text == buf_) return true;
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    if (n >= N) return false;
    if (n > 0) std::memmove(buf_, text, n);
    length_ = n;
    buf_[n] = 0;
    return true;
  }
  bool assignString(const String& other) { return assign(other.c_str()); }
  template <uint32_t M>
  bool assignString(const FixedString<M>& other) {
    return assign(other.c_str());
  }

  bool append(const char* text) { return replace(length_, 0, text); }

  // pos > length is refused; pos = length inserts at the end.
  bool replace(uint32_t pos, uint32_t count, const char* text) {
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    if (!fits(pos, count, n)) return false;
    char copy[N];
    if (n > 0 && owns(text)) {  // the tail move below may overwrite it
      std::memcpy(copy, text, n);
      text = copy;
    }
    uint32_t end = pos + clip(pos, count);
    openGap(pos, end, n);
    if (n > 0) std::memcpy(buf_ + pos, text, n);
    return true;
  }

  bool replaceFill(uint32_t pos, uint32_t count, char fill, uint32_t n) {
    if (!fits(pos, count, n)) return false;
    uint32_t end = pos + clip(pos, count);
    openGap(pos, end, n);
    if (n > 0) std::memset(buf_ + pos, fill, n);
    return true;
  }

  int32_t find(const char* text, uint32_t start = 0) const {
    if (!text || start >= length_) return -1;
    const char* hit = std::strstr(buf_ + start, text);
    return hit ? static_cast<int32_t>(hit - buf_) : -1;
  }

  int32_t findArg(uint32_t& tokenLength) const {
    return strings::detail::findArg(buf_, length_, tokenLength);
  }

  // Fills the lowest placeholder; a result (padding included) that would not fit
  // leaves the FixedString unchanged.
  FixedString& arg(const char* text, uint32_t width = 0, char fill = ' ') {
    if (text && owns(text)) {  // the padding step moves the bytes under it
      FixedString copy(text);
      return arg(copy.c_str(), width, fill);
    }
    uint32_t token = 0;
    int32_t found = findArg(token);
    if (found < 0) return *this;
    uint32_t pos = static_cast<uint32_t>(found);
    uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    uint32_t field = n < width ? width : n;
    if (static_cast<uint64_t>(length_) - token + field >= N) return *this;
    if (n < width) {
      replaceFill(pos, token, fill, width - n);
      replace(pos + width - n, 0, text);
    } else {
      replace(pos, token, text);
    }
    return *this;
  }
  FixedString& arg(const String& text, uint32_t width = 0, char fill = ' ') {
    return arg(text.c_str(), width, fill);
  }
  FixedString& argInt(int32_t value, uint32_t width = 0, char fill = ' ',
                      const char* separator = "") {
    char scratch[limits::kNumberScratchSize];
    return arg(strings::detail::intArgText(value, separator, scratch), width, fill);
  }
  FixedString& argUInt(uint32_t value, uint32_t width = 0, char fill = ' ',
                       const char* separator = "") {
    char scratch[limits::kNumberScratchSize];
    return arg(strings::detail::uintArgText(value, separator, scratch), width, fill);
  }

  bool operator==(const FixedString& other) const {
    if (this == &other) return true;
    return length_ == other.length_ && std::memcmp(buf_, other.buf_, length_) == 0;
  }
  bool operator!=(const FixedString& other) const { return !(*this == other); }

 private:
  uint32_t clip(uint32_t pos, uint32_t count) const {
    return count < length_ - pos ? count : length_ - pos;
  }
  bool fits(uint32_t pos, uint32_t count, uint32_t n) const {
    if (pos > length_) return false;
    return static_cast<uint64_t>(length_) - clip(pos, count) + n < N;
  }
  // Moves the tail from end so that n bytes fit at pos; sets length and terminator.
  void openGap(uint32_t pos, uint32_t end, uint32_t n) {
    std::memmove(buf_ + pos + n, buf_ + end, length_ - end);
    length_ = length_ - (end - pos) + n;
    buf_[length_] = 0;
  }
  bool owns(const char* p) const {
    auto a = reinterpret_cast<uintptr_t>(p);
    auto b = reinterpret_cast<uintptr_t>(buf_);
    return a >= b && a < b + N;
  }

  // Zeroed whole: no stray bytes reach a record written to a file.
  char buf_[N] = {};
  uint32_t length_ = 0;
};

}  // namespace kavrion
