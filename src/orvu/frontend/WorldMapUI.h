#pragma once
// The window over the world map: the player's avatar, whose picture is the player
// status (a new status fades in over a second from the picture just below it),
// and the buttons to the artefacts (with a badge counting the artefacts not yet
// looked at), the achievements, the main menu and the level under the flag. The
// map owns it, updates it first and draws it last; it is not in the root tree.
#include <cstdint>

#include "orvu/frontend/GameWindow.h"

namespace kavrion::ui {
class Badge;
class Image;
}  // namespace kavrion::ui

namespace orvu {

class MapFlag;
class WorldMapHost;

class WorldMapUI : public GameWindow {
 public:
  static constexpr const char* kScheme = "interface/schemes/map_interface.xml";
  static constexpr uint32_t kFirstAvatarFrame = 8;  // + status
  static constexpr uint32_t kBadgeFrame = 28;       // of "interface/common"
  static constexpr float kCrossFadeSeconds = 1.0f;

  // flag: the map's, read by the start button.
  WorldMapUI(WorldMapHost& host, const MapFlag& flag);

  void update(float dt, const kavrion::Point& cursor) override;
  bool onEvent(int32_t code, kavrion::ui::Widget* sender) override;
  void onShow(bool shown) override;

  // Settled: the status's picture alone. Not: the start of a cross-fade from the
  // picture just below it.
  void settleAvatar(bool settled);
  // The current user's new artefacts; 0 without a user.
  static int32_t newArtefactCount(uintptr_t argument);
  kavrion::ui::Badge* createArtefactsBadge();

  kavrion::ui::Image* avatar = nullptr;          // of the scheme
  kavrion::ui::Image* avatarPrevious = nullptr;  // of the scheme
  float avatarFade = 0.0f;
  kavrion::ui::Badge* badge = nullptr;  // the artefacts button's child

 private:
  void showAvatarFrame(kavrion::ui::Image* image, uint32_t frame);

  WorldMapHost& host_;
  const MapFlag& flag_;
};

}  // namespace orvu
