// Fuzz target for the solver's play scripts (the level tool's "column row
// action-bit" lines): a refused script says why and keeps no order; a read one
// names only cells inside the grid and single action bits.
#include "FuzzSupport.h"
#include "kavrion/game/strategy/Action.h"
#include "orvu/data/LevelGrid.h"
#include "support/LevelSolver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::quietLog();
  std::vector<orvu::test::LevelSolver::ScriptOrder> orders{{}};
  fuzz::LogMark mark;
  if (!orvu::test::LevelSolver::parseScript(fuzz::bytesOf(data, size), &orders)) {
    fuzz::check(orders.empty(), "a refused script kept orders");
    fuzz::check(mark.logged(), "a refused script without a diagnostic");
    return 0;
  }
  // "0 7 1" is the shortest order: five characters and a line end but for the last.
  fuzz::check(orders.size() <= (size + 1) / 6, "more orders than the text has lines for");
  for (const auto& order : orders) {
    fuzz::check(orvu::LevelGrid::isInside(order.cell.x, order.cell.y), "an order off the grid");
    fuzz::check(order.action != 0 && (order.action & (order.action - 1)) == 0 &&
                    (order.action & game::strategy::kActionAll) == order.action,
                "an order of no single action");
  }
  return 0;
}
