#pragma once
// Navigation maps for the path tests and the path benchmark, and the reference
// search they are measured against: Dijkstra's algorithm over the same graph with
// each cell's cost charged on entering it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "orvu/data/LevelGrid.h"
#include "orvu/level/NavigationGraph.h"

namespace orvu::test {

// A cell value per character of the string ('0'..'9'); cells past its end 0.
inline CellValues cellDigits(const std::string& text) {
  CellValues values{};
  for (size_t i = 0; i < text.size() && i < values.size(); ++i) values[i] = text[i] - '0';
  return values;
}

// Graph A's ground as the level builds it: digits, roads, impassable cells sealed.
inline NavigationGraph walkingGraph(const CellValues& digits, const CellValues& roads = {}) {
  NavigationGraph graph;
  linkNavigationNeighbours(graph);
  setNavigationGround(graph, digits, roads);
  sealImpassableNodes(graph);
  return graph;
}

inline int32_t cellAt(int32_t column, int32_t row) {
  return LevelGrid::isInside(column, row) ? LevelGrid::cellIndex(column, row) : -1;
}

struct ReferenceResult {
  int32_t goal = -1;          // a goal of the least distance, -1 when none is reachable
  int32_t distance = 0;       // 1 + the costs of the cells entered on the way
  std::vector<int32_t> path;  // goal first, the start left out
};

inline ReferenceResult referenceSearch(const NavigationGraph& graph,
                                       const std::vector<int32_t>& starts,
                                       const std::vector<int32_t>& goals) {
  constexpr int32_t kUnreached = INT32_MAX;
  std::vector<int32_t> distance(LevelGrid::kCellCount, kUnreached);
  std::vector<int32_t> previous(LevelGrid::kCellCount, -1);
  std::vector<bool> isGoal(LevelGrid::kCellCount, false);
  for (int32_t g : goals) {
    if (g >= 0 && g < LevelGrid::kCellCount && graph[g].cost != 0) isGoal[g] = true;
  }
  using Entry = std::pair<int32_t, int32_t>;  // distance, cell
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  for (int32_t s : starts) {
    if (s >= 0 && s < LevelGrid::kCellCount && graph[s].cost != 0) {
      distance[s] = 1;
      open.push({1, s});
    }
  }
  ReferenceResult result;
  while (!open.empty()) {
    auto [d, cell] = open.top();
    open.pop();
    if (d != distance[cell]) continue;
    if (isGoal[cell] && previous[cell] >= 0) {
      result.goal = cell;
      result.distance = d;
      for (int32_t c = cell; previous[c] >= 0; c = previous[c]) result.path.push_back(c);
      return result;
    }
    for (int32_t link : graph[cell].neighbours) {
      if (link == 0) continue;
      const int32_t n = link - 1;
      if (graph[n].cost == 0) continue;
      const int32_t nd = d + graph[n].cost;
      if (nd < distance[n]) {
        distance[n] = nd;
        previous[n] = cell;
        open.push({nd, n});
      }
    }
  }
  return result;
}

// A generator of its own, so that the maps do not depend on the game's sequence.
struct MapRandom {
  uint32_t seed;
  uint32_t next(uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  }
};

// Ground 0 (60 %), blocked (25 %) and slow (15 %), a road on one cell in ten.
inline std::pair<CellValues, CellValues> randomMap(uint32_t seed) {
  MapRandom random{seed};
  CellValues digits{}, roads{};
  for (int32_t i = 0; i < LevelGrid::kCellCount; ++i) {
    const uint32_t r = random.next(100);
    digits[i] = r < 60 ? kGroundWalkable : r < 85 ? kGroundBlocked : kGroundSlow;
    roads[i] = random.next(10) == 0 ? 1 : 0;
  }
  return {digits, roads};
}

// The benchmark's maps: a graph, start cells and goal cells.
struct NavigationScene {
  const char* name;
  NavigationGraph graph;
  std::vector<int32_t> starts;
  std::vector<int32_t> goals;
};

// Open ground with a road along row 13 and up column 12; corner to corner.
inline NavigationScene openFieldScene() {
  CellValues digits{}, roads{};
  for (int32_t c = 0; c < 30; ++c) {
    if (cellAt(c, 13) >= 0) roads[cellAt(c, 13)] = 1;
  }
  for (int32_t r = 0; r < LevelGrid::kRowCount; ++r) {
    if (cellAt(12, r) >= 0) roads[cellAt(12, r)] = 1;
  }
  return {"open field", walkingGraph(digits, roads), {cellAt(0, 7)}, {cellAt(9, 26)}};
}

// Slow ground with a wall on every fourth row, its gap at alternate ends where
// the rows above and below reach: the path runs the whole width of the grid once
// per wall.
inline NavigationScene serpentineScene() {
  CellValues digits{};
  digits.fill(kGroundSlow);
  for (int32_t r = 1; r + 1 < LevelGrid::kRowCount; r += 4) {
    const LevelGrid::Row* rows[3] = {LevelGrid::row(r - 1), LevelGrid::row(r),
                                     LevelGrid::row(r + 1)};
    int32_t first = INT32_MIN, last = INT32_MAX;
    for (const LevelGrid::Row* row : rows) {
      first = std::max(first, row->firstColumn);
      last = std::min(last, row->firstColumn + row->cells - 1);
    }
    const int32_t gap = (r / 4) % 2 == 0 ? last : first;
    for (int32_t k = 0; k < rows[1]->cells; ++k) {
      const int32_t column = rows[1]->firstColumn + k;
      if (column != gap) digits[cellAt(column, r)] = kGroundBlocked;
    }
  }
  return {"serpentine", walkingGraph(digits), {cellAt(17, 0)}, {cellAt(9, 26)}};
}

// The goal walled in: the wave floods every other cell before it gives up.
inline NavigationScene unreachableScene() {
  CellValues digits{};
  const int32_t goal = cellAt(12, 13);
  const NavigationGraph open = walkingGraph(digits);
  for (int32_t link : open[goal].neighbours) digits[link - 1] = kGroundBlocked;
  return {"unreachable", walkingGraph(digits), {cellAt(17, 0)}, {goal}};
}

// Eight workers to twelve action points around a building, across scattered walls.
inline NavigationScene assignmentScene() {
  auto [digits, roads] = randomMap(7);
  for (int32_t& d : digits) {
    if (d == kGroundBlocked) d = kGroundWalkable;
  }
  for (int32_t r = 3; r < 24; r += 5) {
    for (int32_t c = 2; c < 22; c += 3) {
      if (cellAt(c, r) >= 0) digits[cellAt(c, r)] = kGroundBlocked;
    }
  }
  NavigationScene scene{"assignment", {}, {}, {}};
  const int32_t startCells[][2] = {{0, 8},  {1, 9},  {2, 8},  {0, 10},
                                   {3, 13}, {2, 14}, {4, 17}, {5, 20}};
  for (const auto& s : startCells) scene.starts.push_back(cellAt(s[0], s[1]));
  for (int32_t k = 0; k < 4; ++k) {
    scene.goals.push_back(cellAt(16 + k, 11));
    scene.goals.push_back(cellAt(16 + k, 15));
  }
  for (int32_t r : {12, 14}) {
    scene.goals.push_back(cellAt(15, r));
    scene.goals.push_back(cellAt(20, r));
  }
  for (int32_t g : scene.goals) digits[g] = kGroundWalkable;
  for (int32_t s : scene.starts) digits[s] = kGroundWalkable;
  scene.graph = walkingGraph(digits, roads);
  return scene;
}

}  // namespace orvu::test
