#pragma once
// What the level screen keeps of the running level: the level, the dialog system its
// scripts speak through, and the loader's document and progress between steps.
namespace kavrion::game::strategy {
struct DialogSystem;
}

namespace orvu {

class Level;

struct LevelContext {
  Level* level = nullptr;
  kavrion::game::strategy::DialogSystem* dialogs = nullptr;
  // The loader's parsed document between steps, and its progress.
  void* levelDocument = nullptr;
  float levelProgress = 0.0f;
};

// The process's record.
LevelContext& levelContext();

}  // namespace orvu
