#pragma once
// The credits screen: the front end's credits roll, opened on entry.
#include "orvu/app/MetaScreen.h"

namespace orvu {

class CreditsRollScreen : public MetaScreen {
 public:
  explicit CreditsRollScreen(GameApp& app) : MetaScreen(app, true) {}
  void update(float dt, const kavrion::Point& cursor) override;
  void draw(kavrion::video::IRender2D& renderer) override;

 protected:
  void open(int32_t from) override;
};

}  // namespace orvu
