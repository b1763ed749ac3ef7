#pragma once
// The base of the menus' screens (the main menu, the world map, the achievements,
// the artefacts, the credits): they share the meta screens' objects, made
// together. Entering one from outside the family (the splash belongs to it)
// unmakes the level, its interface and the comics and makes the meta screens
// afresh; every one but the main menu then keeps the menu music going.
#include <cstdint>

#include "orvu/frontend/Screen.h"

namespace orvu {

class GameApp;

class MetaScreen : public Screen {
 public:
  // The splash to the credits.
  static bool isMetaScreen(int32_t screen);

  MetaScreen(GameApp& app, bool playsMenuMusic) : app_(app), playsMenuMusic_(playsMenuMusic) {}
  void enter(int32_t from) final;
  void leave(int32_t /*to*/) override {}

 protected:
  // The screen's own part of the entry, once the meta screens exist.
  virtual void open(int32_t from) = 0;

  GameApp& app_;

 private:
  bool playsMenuMusic_;
};

}  // namespace orvu
