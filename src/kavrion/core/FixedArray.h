#pragma once
// An inline array of at most N elements with a count of the used ones (0 to
// count - 1). Only the used slots hold live elements: clear and removeAt destroy
// them, so a FixedArray of Strings frees their buffers at once.
#include <cstdint>
#include <new>
#include <utility>

namespace kavrion {

template <typename T, uint32_t N>
class FixedArray {
  static_assert(N != 0, "a FixedArray needs room for one element");

 public:
  static constexpr uint32_t kCapacity = N;

  FixedArray() = default;
  ~FixedArray() { clear(); }

  FixedArray(const FixedArray& other) {
    for (uint32_t i = 0; i < other.count_; ++i) add(other[i]);
  }

  FixedArray& operator=(const FixedArray& other) {
    if (this == &other) return *this;
    clear();
    for (uint32_t i = 0; i < other.count_; ++i) add(other[i]);
    return *this;
  }

  // Copies element into slot count; false when the array is full.
  bool add(const T& element) {
    if (count_ == N) return false;
    new (slot(count_)) T(element);
    ++count_;
    return true;
  }

  // Removes one element, moving the later ones down by one; false for an index
  // outside the used elements.
  bool removeAt(uint32_t index) {
    if (index >= count_) return false;
    for (uint32_t i = index; i + 1 < count_; ++i) (*this)[i] = std::move((*this)[i + 1]);
    --count_;
    slot(count_)->~T();
    return true;
  }

  // Destroys the used elements and sets the count to 0.
  void clear() {
    while (count_ > 0) {
      --count_;
      slot(count_)->~T();
    }
  }

  uint32_t count() const { return count_; }
  bool isEmpty() const { return count_ == 0; }
  bool isFull() const { return count_ == N; }

  // Plain element access: index must be below count.
  T& operator[](uint32_t index) { return *slot(index); }
  const T& operator[](uint32_t index) const { return *slot(index); }

  T* begin() { return slot(0); }
  T* end() { return slot(count_); }
  const T* begin() const { return slot(0); }
  const T* end() const { return slot(count_); }

 private:
  T* slot(uint32_t index) { return std::launder(reinterpret_cast<T*>(storage_)) + index; }
  const T* slot(uint32_t index) const {
    return std::launder(reinterpret_cast<const T*>(storage_)) + index;
  }

  alignas(T) unsigned char storage_[sizeof(T) * N];
  uint32_t count_ = 0;
};

}  // namespace kavrion
