#pragma once
// What the vertex and index buffers share: the system-memory copy, the dirty
// range of elements a driver still has to upload, and the write window that lock
// opens over the copy.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kavrion::video {

constexpr uint32_t kCleanFirst = 0xFFFFFFFFu;

template <typename Unit>
class BufferMemory {
 public:
  BufferMemory(const BufferMemory&) = delete;
  BufferMemory& operator=(const BufferMemory&) = delete;

  void unlock() {
    writePointer = nullptr;
    writeBytes = 0;
  }
  // Widens the dirty range by [first, end).
  void markDirty(uint32_t first, uint32_t end) {
    dirtyFirst = std::min(dirtyFirst, first);
    dirtyEnd = std::max(dirtyEnd, end);
    contentEnd = std::max(contentEnd, end);
  }
  bool isDirty() const { return dirtyFirst <= dirtyEnd; }
  void markClean() { dirtyFirst = kCleanFirst, dirtyEnd = 0; }

  struct Range {
    uint32_t first, end;
  };
  // The elements an upload copies, clamped to count; empty when clean. A discarding
  // lock leaves the device's copy undefined outside what it writes, so it takes the
  // whole content from the start (an edit in the middle keeps the rest drawn); an
  // in-place lock takes the dirty range.
  Range uploadRange(uint32_t count, bool discard) const {
    if (!isDirty()) return {0, 0};
    const uint32_t end = std::min(discard ? std::max(dirtyEnd, contentEnd) : dirtyEnd, count);
    return {discard ? 0 : std::min(dirtyFirst, end), end};
  }

  uint32_t dirtyFirst = kCleanFirst;
  uint32_t dirtyEnd = 0;
  // The elements written since the content last started over (a lock starts it over).
  uint32_t contentEnd = 0;
  Unit* data;
  Unit* writePointer = nullptr;
  uint32_t writeBytes = 0;

 protected:
  explicit BufferMemory(size_t units) : data(new Unit[units]) {}
  ~BufferMemory() { delete[] data; }

  // lock: the window at the start for count elements (clamped to capacity) of
  // elementBytes each, and [0, count) dirty.
  Unit* openWindow(uint32_t count, uint32_t capacity, uint32_t elementBytes) {
    count = std::min(count, capacity);
    writePointer = data;
    writeBytes = count * elementBytes;
    markDirty(0, count);
    contentEnd = count;
    return writePointer;
  }
};

}  // namespace kavrion::video
