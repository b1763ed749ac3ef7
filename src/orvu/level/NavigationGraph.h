#pragma once
// The walking graphs of a level: one node per grid cell with the cost of entering
// it, the walking speed in it, the wave's distance and the links to the four
// neighbours. A search floods a copy of the distances from the start cells with a
// cost wave: a node reached at value w gives each unreached neighbour w plus the
// neighbour's cost, values taken in rising order and, within one value, nodes in
// index order. Ties therefore go to the node with the higher index and, from one
// node, to the later link.
#include <array>
#include <cstdint>
#include <vector>

#include "orvu/data/LevelGrid.h"

namespace orvu {

struct NavigationNode {
  uint8_t cost = 0;  // added on entering the cell; 0 = impassable
  float speedFactor = 1.0f;
  int32_t distance = 0;  // 0 unreached, kDistanceBlocked, kDistanceGoal or the wave value
  // Cell index + 1 of the neighbours up, right, down and left; 0 outside the grid.
  int32_t neighbours[4] = {};
};

constexpr int32_t kDistanceBlocked = 0x7fffffff;
constexpr int32_t kDistanceGoal = 0x7ffffffe;

using NavigationGraph = std::array<NavigationNode, LevelGrid::kCellCount>;
using NavigationDistances = std::array<int32_t, LevelGrid::kCellCount>;

// Costs of the level file's navigation digits.
enum NavigationDigit : int32_t { kGroundWalkable = 0, kGroundBlocked = 1, kGroundSlow = 2 };
constexpr uint8_t kCostWalkable = 10;
constexpr uint8_t kCostSlow = 20;
constexpr uint8_t kCostRoad = 1;
constexpr float kSpeedSlow = 0.35f;

// Sets every node's neighbour links; nothing else changes.
void linkNavigationNeighbours(NavigationGraph& graph);
// A graph of default nodes with the links set.
NavigationGraph linkedNavigationGraph();
// A node's cost and speed from its navigation digit, distance 0. A digit outside
// the table is blocked ground.
void setNavigationDigit(NavigationNode& node, int32_t digit);
// Ground from the level file: each node's cost and speed by its navigation digit,
// then a road (non-zero road value) on a passable cell costs 1 at full speed;
// distances 0.
void setNavigationGround(NavigationGraph& graph, const CellValues& digits, const CellValues& roads);
// Every node of cost 0 becomes impassable (kDistanceBlocked).
void sealImpassableNodes(NavigationGraph& graph);

// The graph's distances as a search starts them: impassable nodes (cost 0) at
// kDistanceBlocked, every other one unreached.
NavigationDistances searchDistances(const NavigationGraph& graph);

// Runs the wave from value 1 over distances that hold 1 at the start cells and
// kDistanceGoal at the goals. Ends after the first value whose nodes reach a goal,
// giving that goal (the last one reached in that value), or -1 when nothing is
// left to reach. Without goals it floods everything reachable.
int32_t runNavigationWave(const NavigationGraph& graph, NavigationDistances& distance);

// The search of every path query over cell indexes: the index of the start cell
// that reaches one of the goal cells, or the number of start cells when none does.
// A start cell that is itself a goal is reached at once (its path is that cell).
// Otherwise the path lists the cells from the reached goal back to the cell next
// to the start, the start left out. Cells outside 0..467 are neither starts nor
// goals; a start or a goal of cost 0 is not used.
int32_t searchNavigationPath(const NavigationGraph& graph, const std::vector<int32_t>& starts,
                             const std::vector<int32_t>& goals, std::vector<int32_t>* path);

}  // namespace orvu
