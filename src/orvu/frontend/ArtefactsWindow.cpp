// orvu::ArtefactsWindow: wearing, swapping and taking off, the tooltip and the
// artefacts' pictures in the design area.
#include "orvu/frontend/ArtefactsWindow.h"

#include <algorithm>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/core/String.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/frontend/CountText.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/TooltipHost.h"

namespace orvu {
namespace {

using kavrion::String;

// Lets the current user wear and take off owned artefacts, with the profile's equipped array as
// the only record of what is worn. Clicks change that array in onEvent, which then calls onShow to
// match the buttons to it; draw and updateTooltip read it afresh each time. Button positions are
// in design coordinates, so update shifts the cursor by designOffset before any hit test, draw
// gives the renderer the same offset, and the tooltip's place is converted back to the view.
constexpr const char* kScheme = "interface/schemes/artefactswindow.xml";
constexpr const char* kPictures = "interface/artefacts_menu1";
constexpr const char* kBodySlotNames[ArtefactsWindow::kBodySlots] = {
    "btn_artefact_head", "btn_artefact_neck", "btn_artefact_hand_left",
    "btn_artefact_hand_right", "btn_artefact_belt", "btn_artefact_feet"};

// Any negative entry in equipped reads as empty, as the tests here are for >= 0.
constexpr int32_t kEmptySlot = -1;

// Null while there are no users; the window then still works, with nothing owned or worn.
UserProfile* currentProfile() {
  return profileStore().userCount() > 0 ? &profileStore().currentUser() : nullptr;
}

// False for a null profile, so a true result also tells the caller that the profile may be
// dereferenced. The index is not checked and must lie in 0 to kArtefacts - 1.
bool owns(const UserProfile* profile, int32_t artefact) {
  return profile && profile->owned[artefact] != 0;
}

// Each body slot takes four consecutive artefacts, so the division finds the one slot an artefact
// can be in: 13 / 4 = 3, and artefact 13 is worn when equipped[3] is 13.
bool wears(const UserProfile* profile, int32_t artefact) {
  return profile && profile->equipped[artefact / ArtefactsWindow::kPerBodySlot] == artefact;
}

// "<prefix>%1<suffix>" with the number in two digits.
String numberedKey(const char* pattern, int32_t number) {
  String key(pattern);
  key.argInt(number, 2, '0');
  return key;
}

kavrion::Point viewSize() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  // Without a renderer the view counts as the design area itself, which makes designOffset zero.
  if (!renderer) return {kDesignWidth, kDesignHeight};
  const kavrion::video::Rectangle view = renderer->getViewRect();
  return {view.width(), view.height()};
}

}  // namespace

ArtefactsWindow::ArtefactsWindow(TooltipHost* tooltip) : tooltip_(tooltip) {
  loadScheme(kScheme);
  artefact_ = makeInterfaceSprite(kPictures, 1);
  for (int32_t i = 0; i < kArtefacts; ++i)
    inventory_[i] = findPart<kavrion::ui::Widget>(numberedKey("btn_artefact_slot%1", i).c_str());
  for (int32_t j = 0; j < kBodySlots; ++j) body_[j] = findPart<kavrion::ui::Widget>(kBodySlotNames[j]);
  back_ = findPart<kavrion::ui::Widget>("btn_back");
  count_ = findPart<kavrion::ui::Text>("artefacts_count");
}

// The picture sprite belongs to the window, not to the widget tree, and may be null.
ArtefactsWindow::~ArtefactsWindow() { delete artefact_; }

// Negative when the view is larger than the design area: a 1920 x 1080 view gives (1366 - 1920) /
// 2 = -277 and (768 - 1080) / 2 = -156, so the view point (277, 156) becomes the design origin.
kavrion::Point ArtefactsWindow::designOffset() {
  const kavrion::Point view = viewSize();
  return {(kDesignWidth - view.x) / 2, (kDesignHeight - view.y) / 2};
}

void ArtefactsWindow::refresh() {
  const UserProfile* profile = currentProfile();
  if (count_ && count_->getTextBlock()) {
    count_->getTextBlock()->setTextFromString(
        countText("total_artefacts", "%ARTIFACT_COUNT%", profile ? profile->artefactCount() : 0));
  }
  // No time passes, and a cursor away from the buttons hides a tooltip left from before.
  update(0.0f, kavrion::ui::kFarCursor);
  kavrion::log("%s: %d of %d owned", "orvu::ArtefactsWindow::refresh",
               profile ? profile->artefactCount() : 0, kArtefacts);
}

void ArtefactsWindow::onShow(bool /*shown*/) {
  UserProfile* profile = currentProfile();
  for (int32_t i = 0; i < kArtefacts; ++i) enablePart(inventory_[i], owns(profile, i));
  // A body button is enabled only while it holds something to take off.
  for (int32_t j = 0; j < kBodySlots; ++j)
    enablePart(body_[j], profile && profile->equipped[j] >= 0);
  if (profile) profile->newArtefacts = 0;
}

bool ArtefactsWindow::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code != kavrion::ui::kEventClick || !sender) return GameWindow::onEvent(code, sender);
  UserProfile* profile = currentProfile();
  for (int32_t i = 0; i < kArtefacts; ++i) {
    if (sender != inventory_[i]) continue;
    // The one worn already changes nothing and stays silent; so does one not owned.
    if (owns(profile, i) && !wears(profile, i)) {
      // Only the slot's entry is overwritten; the artefact it held is still owned and no longer
      // worn, so draw shows it in the inventory again.
      profile->equipped[i / kPerBodySlot] = i;  // the one it held goes back
      profile->changed = 1;
      kavrion::log("%s: artefact %d worn in body slot %d", "orvu::ArtefactsWindow::onEvent", i,
                   i / kPerBodySlot);
      onShow(true);
      playClick();
    }
    return GameWindow::onEvent(code, sender);
  }
  for (int32_t j = 0; j < kBodySlots; ++j) {
    if (sender != body_[j]) continue;
    if (profile && profile->equipped[j] >= 0) {
      kavrion::log("%s: artefact %d taken off body slot %d", "orvu::ArtefactsWindow::onEvent",
                   profile->equipped[j], j);
      profile->equipped[j] = kEmptySlot;
      profile->changed = 1;
    }
    // An empty body slot also gets here: it clicks, but the profile is not marked as changed.
    onShow(true);
    playClick();
    return GameWindow::onEvent(code, sender);
  }
  if (sender == back_) {
    if (GameRequests* requests = frontendContext().requests) requests->showWorldMap();
    playClick();
  }
  return GameWindow::onEvent(code, sender);
}

void ArtefactsWindow::update(float dt, const kavrion::Point& cursor) {
  const kavrion::Point offset = designOffset();
  // Far cursors stay far.
  const kavrion::Point moved = {kavrion::math::saturatedSum(cursor.x, offset.x),
                                kavrion::math::saturatedSum(cursor.y, offset.y)};
  // The key or pad button takes the same path as a click on the back button, sound included.
  if (takeKeyOrPad(kavrion::input::keyboard::kKeyEscapePressed, kPadBackPressed))
    onEvent(kavrion::ui::kEventClick, back_);
  GameWindow::update(dt, moved);
  updateTooltip(dt, moved);
}

void ArtefactsWindow::updateTooltip(float dt, const kavrion::Point& designCursor) {
  if (!tooltip_) return;
  const UserProfile* profile = currentProfile();
  int32_t found = -1;
  const kavrion::ui::Widget* button = nullptr;
  // The first hit ends both loops. A worn artefact is skipped here, so its tooltip comes from its
  // body slot.
  for (int32_t i = 0; i < kArtefacts && found < 0; ++i) {
    if (inventory_[i] && owns(profile, i) && !wears(profile, i) &&
        inventory_[i]->containsScreenPoint(designCursor)) {
      found = i;
      button = inventory_[i];
    }
  }
  for (int32_t j = 0; j < kBodySlots && found < 0; ++j) {
    if (body_[j] && profile && profile->equipped[j] >= 0 &&
        body_[j]->containsScreenPoint(designCursor)) {
      found = profile->equipped[j];
      button = body_[j];
    }
  }
  if (found < 0) {
    tooltip_->hideTooltip();
    // No clamped x can equal INT32_MIN, so the next tooltip shown is sure to be placed.
    tooltipAt_ = {INT32_MIN, INT32_MIN};
  } else {
    tooltip_->setTooltipTitleAndText(
        kavrion::localization::getString(numberedKey("artefact%1_title", found).c_str()),
        kavrion::localization::getString(numberedKey("artefact%1_text", found).c_str()));
    // The button is in the design area, the tooltip in the view.
    const kavrion::Point offset = designOffset();
    const kavrion::Point view = viewSize();
    const kavrion::Point at = button->getAbsolutePosition();
    const int32_t w = tooltip_->tooltipWidth();
    const int32_t h = tooltip_->tooltipHeight();
    // Centred on the button, then kept in the view: a button at design x 100, 80 wide, with a 300
    // wide tooltip and offset -277 gives 377 - 110 = 267. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    const int32_t x = std::clamp(at.x - offset.x + (button->width - w) / 2, 0, std::max(0, view.x - w));
    const int32_t y = std::min(at.y - offset.y + button->height, view.y - h);
    if (x != tooltipAt_.x || y != tooltipAt_.y) {
      tooltip_->placeTooltip(x, y);
      tooltipAt_ = {x, y};
    }
  }
  tooltip_->updateTooltip(dt);
}

void ArtefactsWindow::drawArtefact(int32_t artefact, const kavrion::ui::Widget& button, bool worn) {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer || !artefact_) return;
  // Frames run one ahead of artefacts: artefact 0 is frame 1, artefact 23 is frame 24.
  artefact_->setFrame(static_cast<uint32_t>(artefact + 1));
  const float scale = worn ? kWornScale : 1.0f;
  // One sprite serves all the pictures, so the scale must be set each time or a worn one's 0.8
  // would carry over.
  artefact_->scaleX = artefact_->scaleY = scale;
  const kavrion::Point at = button.getAbsolutePosition();
  if (worn) {
    artefact_->positionX = at.x + (button.width - static_cast<int32_t>(scale * spriteWidth(artefact_))) / 2;
    artefact_->positionY =
        at.y + (button.height - static_cast<int32_t>(scale * spriteHeight(artefact_))) / 2;
  } else {
    artefact_->positionX = at.x;
    artefact_->positionY = at.y;
  }
  renderer->drawSprite(*artefact_);
}

void ArtefactsWindow::draw() {
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  const kavrion::Point offset = designOffset();
  renderer->setOffset(offset.x, offset.y);
  // The tree goes first, so the pictures lie over their buttons.
  GameWindow::draw();
  const UserProfile* profile = currentProfile();
  for (int32_t i = 0; i < kArtefacts; ++i) {
    if (inventory_[i] && owns(profile, i) && !wears(profile, i)) drawArtefact(i, *inventory_[i], false);
  }
  for (int32_t j = 0; j < kBodySlots; ++j) {
    const int32_t worn = profile ? profile->equipped[j] : -1;
    if (body_[j] && worn >= 0 && worn < kArtefacts) drawArtefact(worn, *body_[j], true);
  }
  // The offset is renderer state; left set, it would shift whatever is drawn after this window.
  renderer->setOffset(0, 0);
}

}  // namespace orvu
