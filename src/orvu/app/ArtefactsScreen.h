#pragma once
// The artefacts screen: the current user's artefacts with the tooltip over them.
#include "orvu/app/MetaScreen.h"

namespace orvu {

class ArtefactsScreen : public MetaScreen {
 public:
  explicit ArtefactsScreen(GameApp& app) : MetaScreen(app, true) {}
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
