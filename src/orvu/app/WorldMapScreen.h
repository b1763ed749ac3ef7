#pragma once
// The world map screen: the map with the tooltip, the dialogs and the
// achievement pop-ups over it.
#include "orvu/app/MetaScreen.h"

namespace orvu {

class WorldMapScreen : public MetaScreen {
 public:
  explicit WorldMapScreen(GameApp& app) : MetaScreen(app, true) {}
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
