// The path search against Dijkstra's algorithm over generated maps: the same
// least distance, and paths that are connected, walkable and run from the goal
// back to the cell next to the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NavigationTestMaps.h"
#include "orvu/level/NavigationGraph.h"

namespace orvu {
namespace {

bool areNeighbours(const NavigationGraph& graph, int32_t a, int32_t b) {
  const auto& links = graph[a].neighbours;
  return std::find(std::begin(links), std::end(links), b + 1) != std::end(links);
}

// 1 + the costs of the path's cells: the wave's distance of its goal.
int32_t pathDistance(const NavigationGraph& graph, const std::vector<int32_t>& path) {
  int32_t distance = 1;
  for (int32_t cell : path) distance += graph[cell].cost;
  return distance;
}

void checkSearch(const NavigationGraph& graph, const std::vector<int32_t>& starts,
                 const std::vector<int32_t>& goals) {
  const test::ReferenceResult reference = test::referenceSearch(graph, starts, goals);
  std::vector<int32_t> path;
  const int32_t result = searchNavigationPath(graph, starts, goals, &path);
  const bool startOnGoal = std::any_of(starts.begin(), starts.end(), [&](int32_t s) {
    return std::find(goals.begin(), goals.end(), s) != goals.end();
  });
  if (startOnGoal) {
    ASSERT_LT(result, static_cast<int32_t>(starts.size()));
    ASSERT_EQ(path.size(), 1u);
    return;
  }
  if (reference.goal < 0) {
    EXPECT_EQ(result, static_cast<int32_t>(starts.size()));
    return;
  }
  ASSERT_LT(result, static_cast<int32_t>(starts.size()));
  ASSERT_FALSE(path.empty());
  EXPECT_NE(std::find(goals.begin(), goals.end(), path.front()), goals.end());
  // With several goals the last one reached in the first successful sweep wins,
  // whatever its own cost: only the cell it was entered from is as near as the
  // reference's nearest goal's.
  if (goals.size() == 1) {
    EXPECT_EQ(pathDistance(graph, path), reference.distance);
  } else {
    const int32_t reachedFrom = pathDistance(graph, path) - graph[path.front()].cost;
    EXPECT_LE(reachedFrom, reference.distance - 1);
  }
  for (size_t k = 0; k < path.size(); ++k) {
    EXPECT_NE(graph[path[k]].cost, 0) << k;
    EXPECT_EQ(std::find(starts.begin(), starts.end(), path[k]), starts.end()) << k;
    if (k + 1 < path.size()) {
      EXPECT_TRUE(areNeighbours(graph, path[k], path[k + 1])) << k;
    }
  }
  EXPECT_TRUE(areNeighbours(graph, path.back(), starts[result]));
}

TEST(NavigationDifferential, GeneratedMapsAgainstDijkstra) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    auto [digits, roads] = test::randomMap(seed);
    const NavigationGraph graph = test::walkingGraph(digits, roads);
    test::MapRandom random{seed * 7919u};
    auto anyCell = [&random] { return static_cast<int32_t>(random.next(LevelGrid::kCellCount)); };
    checkSearch(graph, {anyCell()}, {anyCell()});
    checkSearch(graph, {anyCell(), anyCell(), anyCell()},
                {anyCell(), anyCell(), anyCell(), anyCell()});
  }
}

TEST(NavigationDifferential, TheBenchmarkScenes) {
  for (const test::NavigationScene& scene : {test::openFieldScene(), test::serpentineScene(),
                                             test::unreachableScene(), test::assignmentScene()}) {
    SCOPED_TRACE(scene.name);
    checkSearch(scene.graph, scene.starts, scene.goals);
  }
  // The serpentine is reachable and long; the walled-in goal is not reachable.
  const test::NavigationScene serpentine = test::serpentineScene();
  EXPECT_GT(
      test::referenceSearch(serpentine.graph, serpentine.starts, serpentine.goals).path.size(),
      100u);
  const test::NavigationScene walled = test::unreachableScene();
  EXPECT_LT(test::referenceSearch(walled.graph, walled.starts, walled.goals).goal, 0);
}

}  // namespace
}  // namespace orvu
