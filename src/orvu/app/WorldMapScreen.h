#pragma once
// The world map screen: the map with the tooltip, the dialogs and the
// achievement pop-ups over it.
#include "orvu/app/MetaScreen.h"

namespace orvu {

class WorldMapHost;

class WorldMapScreen : public MetaScreen {
 public:
  explicit WorldMapScreen(GameApp& app) : MetaScreen(app, true) {}
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

  // What the map asks of the program: the level list, the screens, the
  // achievements' status, the level interface's tooltip and tutorial arrow.
  static WorldMapHost& host(GameApp& app);

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
