#pragma once
// A chained hash map keyed by NUL-terminated text, with a fixed number of buckets
// and no locking. The map does not own its keys: a node's key points into its
// value's own name, so the value must outlive the node. Nodes are allocated with
// new by the map's user (or by add) and deleted by the map (erase, clear, the
// destructor); the values themselves are never touched.
//
// Iteration (first, then next until null) visits buckets 0 upwards and each chain
// from its tail back to its head, so within a bucket the newest node comes first.
#include <cstdint>
#include <cstring>

#include "kavrion/core/Crc.h"

namespace kavrion {

template <typename Value, uint32_t N>
class HashMap {
  static_assert(N != 0 && (N & (N - 1)) == 0, "the bucket count must be a power of two");

 public:
  struct Node {
    explicit Node(const char* nodeKey = nullptr, const Value& nodeValue = Value())
        : key(nodeKey), value(nodeValue) {}

    const char* key;  // not owned
    Value value;
    Node* next = nullptr;
    Node* prev = nullptr;  // null at the head of a chain
  };

  static constexpr uint32_t kBuckets = N;

  HashMap() = default;
  ~HashMap() { clear(); }
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;

  // The low bits of the key's CRC-32 (terminator excluded).
  static uint32_t bucketOf(const char* key) {
    return crc32(key, std::strlen(key)) & (N - 1);
  }

  // The first node whose key equals key byte by byte, else null.
  Node* find(const char* key) const {
    for (Node* node = heads_[bucketOf(key)]; node; node = node->next) {
      if (std::strcmp(node->key, key) == 0) return node;
    }
    return nullptr;
  }

  // Links node at the tail of its chain. False when the chain already holds an equal
  // key: the node is then not linked and stays the caller's.
  bool insert(Node* node) {
    Node*& head = heads_[bucketOf(node->key)];
    Node* tail = head;
    while (tail) {
      if (std::strcmp(tail->key, node->key) == 0) return false;
      if (!tail->next) break;
      tail = tail->next;
    }
    node->next = nullptr;
    node->prev = tail;
    if (tail) {
      tail->next = node;
    } else {
      head = node;
    }
    return true;
  }

  // Allocates a node holding value and inserts it; null (nothing allocated) when
  // the key is already present.
  Node* add(const char* key, const Value& value) {
    Node* node = new Node(key, value);
    if (insert(node)) return node;
    delete node;
    return nullptr;
  }

  // Unlinks a node of this map and deletes it.
  void erase(Node* node) {
    if (node->prev) {
      node->prev->next = node->next;
    } else {
      heads_[bucketOf(node->key)] = node->next;
    }
    if (node->next) node->next->prev = node->prev;
    delete node;
  }

  // Deletes every node; the values are not touched.
  void clear() {
    for (Node*& head : heads_) {
      while (head) {
        Node* taken = head;
        head = taken->next;
        if (head) head->prev = nullptr;
        delete taken;
      }
    }
  }

  Node* first() const { return tailFrom(0); }

  Node* next(const Node* node) const {
    if (node->prev) return node->prev;
    return tailFrom(bucketOf(node->key) + 1);
  }

 private:
  // The tail node of the lowest non-empty bucket at or above bucket, else null.
  Node* tailFrom(uint32_t bucket) const {
    for (; bucket < N; ++bucket) {
      Node* node = heads_[bucket];
      if (!node) continue;
      while (node->next) node = node->next;
      return node;
    }
    return nullptr;
  }

  Node* heads_[N] = {};
};

}  // namespace kavrion
