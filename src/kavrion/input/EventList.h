#pragma once
// The fixed event lists of the input devices: codes in arrival order, a full list
// drops new entries, consumption removes one entry by shifting the rest.
#include <cstdint>

namespace kavrion::input {

template <typename T, uint32_t N>
struct EventList {
  T codes[N] = {};
  uint32_t count = 0;

  bool push(T code) {
    if (count == N) return false;
    codes[count++] = code;
    return true;
  }

  bool has(uint32_t code) const { return find(code) < count; }

  void take(uint32_t code) {
    uint32_t i = find(code);
    if (i == count) return;
    for (; i + 1 < count; ++i) codes[i] = codes[i + 1];
    --count;
  }

  T at(uint32_t index) const { return index < count ? codes[index] : T(0); }
  void clear() { count = 0; }

 private:
  uint32_t find(uint32_t code) const {
    uint32_t i = 0;
    while (i < count && uint32_t(codes[i]) != code) ++i;
    return i;
  }
};

}  // namespace kavrion::input
