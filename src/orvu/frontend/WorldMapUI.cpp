// orvu::WorldMapUI: the scheme's parts, the artefacts badge, the buttons and the
// avatar's cross-fade.
#include "orvu/frontend/WorldMapUI.h"

#include "kavrion/ui/Badge.h"
#include "kavrion/ui/Image.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/WorldMap.h"
#include "orvu/frontend/WorldMapHost.h"

namespace orvu {
namespace {

// Runs the window's avatar, artefacts badge and buttons on top of the loaded scheme. The
// constructor looks up the scheme's parts and hangs the badge on its button. From then on, update
// compares the host's player status with the avatar's frame and drives a fade between two stacked
// images, while onEvent turns button clicks into host calls. Scheme parts may be missing, so image
// pointers are tested before use.
constexpr int32_t kClick = 1;
constexpr const char* kBadgeAtlas = "interface/common.tai";
constexpr const char* kBadgeFont = "candarab40";
constexpr int32_t kBadgeTextShiftY = -2;

bool isNamed(const kavrion::ui::Widget* widget, const char* name) {
  return widget && widget->name.equals(name);
}

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

WorldMapUI::WorldMapUI(WorldMapHost& host, const MapFlag& flag) : host_(host), flag_(flag) {
  loadScheme(kScheme);
  avatar = findPart<kavrion::ui::Image>("avatar");
  avatarPrevious = findPart<kavrion::ui::Image>("avatar_prev");
  if (kavrion::ui::Widget* button = findChild("btn_artefacts")) {
    badge = createArtefactsBadge();
    badge->setParent(button);
    // Two thirds of the badge overlap the button and a third sticks out at the top right: a 30 by
    // 30 badge on a button 100 wide goes to (80, -10).
    badge->setPosition({button->width - (2 * badge->width) / 3, -(badge->height / 3)});
    badge->release();  // the button holds it now
  }
}

kavrion::ui::Badge* WorldMapUI::createArtefactsBadge() {
  auto* made = new kavrion::ui::Badge(kavrion::video::TextureAtlas::load(kBadgeAtlas),
                                      kavrion::video::getFont(kBadgeFont));
  made->enabledFrame = kBadgeFrame;
  made->disabledFrame = kBadgeFrame;
  made->enabledColour = made->disabledColour = kavrion::video::kWhite;
  made->enabledTextColour = made->disabledTextColour = kavrion::video::kWhite;
  made->textScale = 1.0f;
  made->textShiftX = 0;
  made->textShiftY = kBadgeTextShiftY;
  // The badge gets its number through this callback, which is static and so reads the profile
  // store rather than the window.
  made->counter = &WorldMapUI::newArtefactCount;
  made->counterArgument = 0;
  made->updateState();
  made->updateCount();
  return made;
}

int32_t WorldMapUI::newArtefactCount(uintptr_t /*argument*/) {
  // Tested first, because currentUser() is only asked for when a user exists.
  if (profileStore().userCount() == 0) return 0;
  return profileStore().currentUser().newArtefacts;
}

void WorldMapUI::showAvatarFrame(kavrion::ui::Image* image, uint32_t frame) {
  if (!image) return;
  image->enabledFrame = frame;
  image->updateState();
}

// Unsettled, the new picture starts transparent over the opaque old one and the timer is armed;
// settled, both images hold the same frame and the timer is cleared.
void WorldMapUI::settleAvatar(bool settled) {
  const uint32_t frame = kFirstAvatarFrame + static_cast<uint32_t>(host_.playerStatus());
  if (settled) {
    showAvatarFrame(avatar, frame);
    showAvatarFrame(avatarPrevious, frame);
    if (avatar) avatar->opacity = 1.0f;
    if (avatarPrevious) avatarPrevious->opacity = 0.0f;
    avatarFade = 0.0f;
    return;
  }
  showAvatarFrame(avatarPrevious, frame - 1);
  showAvatarFrame(avatar, frame);
  if (avatar) avatar->opacity = 0.0f;
  if (avatarPrevious) avatarPrevious->opacity = 1.0f;
  avatarFade = kCrossFadeSeconds;
}

void WorldMapUI::update(float dt, const kavrion::Point& cursor) {
  const uint32_t frame = kFirstAvatarFrame + static_cast<uint32_t>(host_.playerStatus());
  // settleAvatar stores the new frame in the avatar, so this test fails on the next update and the
  // fade is not restarted each time.
  if (avatar && avatar->enabledFrame != frame) settleAvatar(false);
  if (avatarFade > 0.0f) {
    // The timer runs down from 1: with 0.25 left the new picture has opacity 0.75 and the old one
    // 0.25. Once it reaches zero, settling sets the exact end values.
    if (avatar) avatar->opacity = clamp01(1.0f - avatarFade);
    if (avatarPrevious) avatarPrevious->opacity = clamp01(avatarFade);
    avatarFade -= dt;
    if (avatarFade <= 0.0f) settleAvatar(true);
  }
  GameWindow::update(dt, cursor);
}

bool WorldMapUI::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kClick) {
    if (isNamed(sender, "btn_artefacts")) {
      host_.showArtefacts();
    } else if (isNamed(sender, "btn_achivements")) {
      host_.showAchievements();
    } else if (isNamed(sender, "btn_menu")) {
      host_.showMainMenu();
    } else if (isNamed(sender, "btn_start")) {
      // Without a flag on the map, the start button falls back to level 0.
      host_.startLevel(flag_.current == MapFlag::kNowhere ? 0 : flag_.current);
    }
    playClick();
  }
  return GameWindow::onEvent(code, sender);
}

void WorldMapUI::onShow(bool shown) {
  // Settling on show means a status gained while the window was hidden appears at once, without a
  // fade.
  if (shown) settleAvatar(true);
  GameWindow::onShow(shown);
}

}  // namespace orvu
