#pragma once
// The stockade: stockades side by side in one grid row form a chain that is
// priced, worked and felled as one. Workers walk around a standing one, but it
// does not keep the building graph's units out; a felled one is rubble that
// blocks nothing.
#include <cstdint>
#include <vector>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/RepairStages.h"

namespace orvu {

class LevelStockade : public LevelBuilding {
 public:
  static constexpr uint32_t kLooks = 4;
  // Each member of a chain lends this many of the tuning's points.
  static constexpr uint32_t kPointsPerMember = 2;

  using LevelBuilding::LevelBuilding;
  // Standing, with the tuning's chop cost and one of the four looks drawn from
  // the global generator.
  explicit LevelStockade(int32_t cellIndex);

  const kavrion::game::strategy::ActionCost* getActionCost(uint32_t action) override;
  // The chop while it stands.
  uint32_t getAvailableActions() override;
  // Until the first chop: the row is counted and priced again when it changed.
  void update(float dt) override;
  // Every unlocked member starts with it; only this one shows its overlays.
  void startAction(uint32_t action) override;
  bool progressAction(uint32_t action, float dt) override;
  void stopAction() override;
  // The whole row falls: each member pays its own income and leaves rubble.
  void finishAction() override;
  void draw(int32_t layer) override;

  // The standing, unlocked-or-not stockades next to it (left, then right) and
  // theirs, itself first; `unlockedOnly` leaves the locked ones (and the chain
  // beyond them) out.
  std::vector<LevelStockade*> chain(bool unlockedOnly) const;
  // The stockades reachable through neighbours, itself not counted.
  int32_t countChain() const;

  kavrion::game::strategy::ActionCost chopCost;  // the row's price, per member
  int32_t chainLength = 0;
  bool recount = true;       // no chop has started yet
  bool showOverlays = true;  // life bar, problem and progress
  int32_t look = 0;          // 0..3

 protected:
  void chooseFrames() override;

 private:
  // The neighbour at the column step (-1 left, +1 right) inside the row, or null.
  LevelStockade* neighbour(int32_t step, bool unlockedOnly) const;
  void walk(const LevelStockade* from, bool unlockedOnly, std::vector<LevelStockade*>& out) const;
  // Prices the row for f members and gathers their points.
  void priceRow(const std::vector<LevelStockade*>& members);
  RepairStage stage_;
  bool felling_ = false;  // the row falls: a stop ends this member's action alone
};

}  // namespace orvu
