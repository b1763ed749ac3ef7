// The cost wave with one bucket of nodes per wave value: a value's nodes are
// known when its turn comes (every cost is at least 1), so only those nodes are
// visited, in index order through a bit set, instead of sweeping all 468 cells
// for every value; values without nodes are skipped through a set of the
// occupied buckets. Costs are below 256, so 256 buckets in a ring suffice.
#include "orvu/level/NavigationGraph.h"

#include <cstring>

namespace orvu {
namespace {

constexpr int32_t kWords = (LevelGrid::kCellCount + 63) / 64;
constexpr int32_t kBuckets = 256;

// The lowest set bit's position; the word is not 0.
inline int32_t lowestBit(uint64_t word) { return __builtin_ctzll(word); }

// The ring of buckets: per bucket a bit set of nodes, and which buckets hold any.
// A bucket's nodes are cleared when it is first taken, so that a search clears
// only the buckets it uses.
struct WaveBuckets {
  uint64_t nodes[kBuckets][kWords];
  uint64_t occupied[kBuckets / 64] = {};
  int32_t pending = 0;

  void add(int32_t value, int32_t node) {
    const int32_t b = value % kBuckets;
    const uint64_t bit = uint64_t{1} << (b % 64);
    if (!(occupied[b / 64] & bit)) std::memset(nodes[b], 0, sizeof nodes[b]);
    nodes[b][node / 64] |= uint64_t{1} << (node % 64);
    occupied[b / 64] |= bit;
    ++pending;
  }
  // The first value from w on whose bucket holds nodes; pending is not 0, and all
  // pending values lie in [w, w + kBuckets).
  int32_t nextValue(int32_t w) const {
    const int32_t start = w % kBuckets;
    for (int32_t step = 0; step <= kBuckets / 64; ++step) {
      const int32_t word = (start / 64 + step) % (kBuckets / 64);
      uint64_t bits = occupied[word];
      if (step == 0) bits &= ~uint64_t{0} << (start % 64);
      if (bits != 0) {
        const int32_t b = word * 64 + lowestBit(bits);
        return w + (b - start + kBuckets) % kBuckets;
      }
    }
    return w;
  }
};

bool isCell(int32_t cell) { return cell >= 0 && cell < LevelGrid::kCellCount; }

// The links of the fixed grid, worked out once: every level copies them.
const NavigationGraph& neighbourLinks() {
  static const NavigationGraph linked = [] {
    NavigationGraph graph;
    const kavrion::Point steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
      const kavrion::Point c = LevelGrid::cellCoords(i);
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t column = c.x + steps[k].x, row = c.y + steps[k].y;
        graph[i].neighbours[k] =
            LevelGrid::isInside(column, row) ? LevelGrid::cellIndex(column, row) + 1 : 0;
      }
    }
    return graph;
  }();
  return linked;
}

}  // namespace

void linkNavigationNeighbours(NavigationGraph& graph) {
  const NavigationGraph& linked = neighbourLinks();
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    std::memcpy(graph[i].neighbours, linked[i].neighbours, sizeof graph[i].neighbours);
  }
}

NavigationGraph linkedNavigationGraph() { return neighbourLinks(); }

void setNavigationDigit(NavigationNode& node, int32_t digit) {
  node.distance = 0;
  node.speedFactor = 1.0f;
  switch (digit) {
    case kGroundWalkable: node.cost = kCostWalkable; break;
    case kGroundSlow:
      node.cost = kCostSlow;
      node.speedFactor = kSpeedSlow;
      break;
    default: node.cost = 0; break;
  }
}

void setNavigationGround(NavigationGraph& graph, const CellValues& digits,
                         const CellValues& roads) {
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    setNavigationDigit(graph[i], digits[i]);
    if (roads[i] != 0 && graph[i].cost != 0) {
      graph[i].cost = kCostRoad;
      graph[i].speedFactor = 1.0f;
    }
  }
}

void sealImpassableNodes(NavigationGraph& graph) {
  for (NavigationNode& node : graph) {
    if (node.cost == 0) node.distance = kDistanceBlocked;
  }
}

NavigationDistances searchDistances(const NavigationGraph& graph) {
  NavigationDistances distance;
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    distance[i] = graph[i].cost == 0 ? kDistanceBlocked : 0;
  }
  return distance;
}

int32_t runNavigationWave(const NavigationGraph& graph, NavigationDistances& distance) {
  WaveBuckets buckets;
  int32_t w = 1;
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    // Values the wave has yet to take; a search starts with 1s only.
    if (distance[i] >= w && distance[i] < w + kBuckets) buckets.add(distance[i], i);
  }
  while (buckets.pending > 0) {
    w = buckets.nextValue(w);
    const int32_t b = w % kBuckets;
    uint64_t* bucket = buckets.nodes[b];
    buckets.occupied[b / 64] &= ~(uint64_t{1} << (b % 64));
    int32_t found = -1;
    for (int32_t word = 0; word < kWords; ++word) {
      while (bucket[word] != 0) {
        const int32_t i = word * 64 + lowestBit(bucket[word]);
        bucket[word] &= bucket[word] - 1;
        --buckets.pending;
        for (int32_t link : graph[i].neighbours) {
          if (link == 0) continue;
          const int32_t n = link - 1;
          const int32_t cost = graph[n].cost;
          if (distance[n] == kDistanceGoal) {
            distance[n] = w + cost;
            found = n;
          } else if (distance[n] == 0 && cost != 0) {
            distance[n] = w + cost;
            buckets.add(w + cost, n);
          }
        }
      }
    }
    if (found >= 0) return found;
    ++w;
  }
  return -1;
}

int32_t searchNavigationPath(const NavigationGraph& graph, const std::vector<int32_t>& starts,
                             const std::vector<int32_t>& goals, std::vector<int32_t>* path) {
  const int32_t notFound = static_cast<int32_t>(starts.size());
  if (starts.empty() || goals.empty()) return notFound;
  for (int32_t goal : goals) {
    for (size_t s = 0; s < starts.size(); ++s) {
      if (isCell(goal) && starts[s] == goal) {
        if (path) path->assign(1, goal);
        return static_cast<int32_t>(s);
      }
    }
  }
  NavigationDistances distance = searchDistances(graph);
  bool anyStart = false, anyGoal = false;
  for (int32_t start : starts) {
    if (isCell(start) && graph[start].cost != 0) {
      distance[start] = 1;
      anyStart = true;
    }
  }
  for (int32_t goal : goals) {
    if (isCell(goal) && graph[goal].cost != 0) {
      distance[goal] = kDistanceGoal;
      anyGoal = true;
    }
  }
  if (!anyStart || !anyGoal) return notFound;
  int32_t g = runNavigationWave(graph, distance);
  if (g < 0) return notFound;
  if (!path) return 0;
  path->clear();
  for (;;) {
    for (size_t s = 0; s < starts.size(); ++s) {
      if (starts[s] == g) return static_cast<int32_t>(s);
    }
    path->push_back(g);
    // The neighbour lowest below g, the first link winning ties.
    int32_t next = -1, drop = 0;
    for (int32_t link : graph[g].neighbours) {
      if (link == 0) continue;
      const int32_t n = link - 1;
      if (distance[n] != 0 && distance[g] - distance[n] > drop) {
        drop = distance[g] - distance[n];
        next = n;
      }
    }
    if (next < 0) return 0;
    g = next;
  }
}

}  // namespace orvu
