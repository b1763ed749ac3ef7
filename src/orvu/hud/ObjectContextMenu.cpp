// The object context menu: its ring on opening, the choice on a release, the
// info panel and the draw.
#include "orvu/hud/ObjectContextMenu.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kavrion/core/Log.h"
#include "kavrion/core/MathUtils.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Mouse.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/data/DesignSize.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"
#include "orvu/level/TutorialAim.h"
#include "orvu/objects/GameLevelObject.h"
#include "orvu/objects/LevelConstruction.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::video::Sprite;
using kavrion::video::TextMesh;
using kavrion::video::TextureAtlas;

constexpr const char* kAtlas = "interface/ingame_new";
constexpr const char* kCommonAtlas = "interface/common";
constexpr const char* kTitleFont = "candara38_context";
constexpr const char* kGlyphFont = "candara55_tooltip";
using kavrion::math::kPi;
constexpr float kSeparatorScale = 0.8f;
constexpr uint8_t kBackdropAlpha = 191;  // 0.75
constexpr uint32_t kTitleAffordable = 0xFF00FF00u;
constexpr uint32_t kShort = 0xFFFF0000u;

// A sprite without a current image counts as 0 wide, so layoutInfo still runs and merely gives the
// panel's texts boxes without width.
int32_t frameWidth(const Sprite& sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  return image ? image->width : 0;
}

int32_t frameHeight(const Sprite& sprite) {
  const kavrion::video::TextureAtlasImage* image = sprite.currentImage();
  return image ? image->height : 0;
}

int32_t lineHeightOf(const TextMesh& mesh) {
  return mesh.font ? static_cast<int32_t>(mesh.font->lineHeight) : 0;
}

// A one-line text block centred in its box; glyph texts sit 8 pixels tighter.
std::unique_ptr<TextMesh> makeText(const char* font, int32_t pitchX, int32_t pitchY) {
  auto mesh = std::make_unique<TextMesh>(kavrion::video::getFont(font));
  mesh->setAlignment(kavrion::video::kAlignCentre);
  mesh->setPitch(pitchX, pitchY);
  return mesh;
}

// Falls back to the design width when there is no renderer or its view rectangle is empty, so
// startAngle has a right edge to compare with in either case.
int32_t viewWidth() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    const kavrion::video::Rectangle view = renderer->getViewRect();
    if (view.left < view.right) return view.width();
  }
  return kDesignWidth;
}

// The first entry of a list that has an amount; false when none has.
bool firstAmount(const act::ResourceList& list, act::Resource& out) {
  for (const act::Resource& entry : list.entries) {
    if (entry.amount != 0) {
      out = entry;
      return true;
    }
  }
  return false;
}

// Each constructor adds its menu here and each destructor takes it out. The list sits inside the
// function so that it is built on first use, before any menu is pushed into it.
std::vector<const ObjectContextMenu*>& liveMenus() {
  static std::vector<const ObjectContextMenu*> menus;
  return menus;
}

void drawText(kavrion::video::IRender2D& renderer, TextMesh& mesh) {
  mesh.layout();
  renderer.drawText(mesh, 1.0f);
}

}  // namespace

ObjectContextMenu::ObjectContextMenu()
    : Sprite(TextureAtlas::load(kAtlas)),
      infoBackdrop(TextureAtlas::load(kAtlas)),
      infoFrame(TextureAtlas::load(kAtlas)),
      separator(TextureAtlas::load(kCommonAtlas)),
      title(makeText(kTitleFont, -4, 0)),
      costGlyph(makeText(kGlyphFont, 0, -8)),
      costAmount(makeText(kTitleFont, -4, 0)),
      gainGlyph(makeText(kGlyphFont, 0, -8)),
      gainAmount(makeText(kTitleFont, -4, 0)) {
  hud::showCentredFrame(*this, kFrameCentre);
  hud::showCentredFrame(infoBackdrop, kFrameInfoBackdrop);
  hud::showCentredFrame(infoFrame, kFrameInfoFrame);
  hud::showCentredFrame(separator, kFrameSeparator);
  separator.scaleX = separator.scaleY = kSeparatorScale;
  for (auto& button : buttons) button = std::make_unique<ContextMenuButton>(*this);
  liveMenus().push_back(this);
}

// The menu leaves the list before it releases its object, so exists() already answers false for it
// while the release runs.
ObjectContextMenu::~ObjectContextMenu() {
  std::vector<const ObjectContextMenu*>& menus = liveMenus();
  menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
  if (object) object->release();
}

// Compares addresses only and never reads through the pointer, so a caller may pass one whose menu
// has been destroyed.
bool ObjectContextMenu::exists(const ObjectContextMenu* menu) {
  const std::vector<const ObjectContextMenu*>& menus = liveMenus();
  return menu && std::find(menus.begin(), menus.end(), menu) != menus.end();
}

// Null both when the menu is closed and when the object's services are not a Level; the callers
// here go on without a level in that case.
Level* ObjectContextMenu::level() const {
  return object ? dynamic_cast<Level*>(object->levelServices()) : nullptr;
}

void ObjectContextMenu::open(GameLevelObject* target) {
  // Returning early for the same object also keeps the count right: a second retain would have no
  // matching release in close().
  if (!target || target == object) return;
  // The new object is retained before the old one is released, in case that release drops the last
  // other hold on it.
  target->retain();
  if (object) object->release();
  object = target;
  chosenAction = 0;
  hoveredAction = 0;
  kavrion::Point origin{};
  if (Level* owner = level()) origin = owner->camera.getViewOrigin();
  const kavrion::Point button = object->getActionButtonPosition();
  // Turns the level point into a view point: a button at (900, 500) with the view origin at (300,
  // 200) gives (600, 300). Without a level the origin stays (0, 0). The point is taken once here,
  // and update() does not recompute it.
  point = {button.x - origin.x, button.y - origin.y};
  for (Sprite* sprite : {static_cast<Sprite*>(this), &infoBackdrop, &infoFrame}) {
    sprite->positionX = point.x;
    sprite->positionY = point.y;
  }
  layoutInfo();
  uint32_t shown = object->getShownActions();
  if (Level* owner = level()) {
    const TutorialAim* tutorial = owner->situations.pointer;
    // The arrow narrows the ring to its action; to one the object does not show it
    // leaves the ring whole, or the player would have no way on.
    if (tutorial && tutorial->object() == object && (shown & tutorial->action)) {
      shown &= tutorial->action;
    }
  }
  // Walks kFillOrder rather than the buttons, so shown actions 4, 256 and 1024 land as 256, 1024,
  // 4. Once six buttons are filled, the later actions of the order are left out. countSteps and
  // update rely on the actions from 256 up coming first.
  int32_t filled = 0;
  for (uint32_t action : kFillOrder) {
    if (filled < kButtonCount && (shown & action)) buttons[filled++]->action = action;
  }
  // Buttons past the filled ones still hold actions of the previous object and must be emptied; 0
  // marks an empty button everywhere in this class.
  for (int32_t i = 0; i < kButtonCount; ++i) {
    if (i >= filled) buttons[i]->action = 0;
    buttons[i]->centre = point;
  }
  openingTimer = kOpeningSeconds;
  infoShown = false;
  kavrion::sound::play("sound/dialog_open.ogg", 1.0f, 0.0f, 0.0f);
  // A step of no time drops the actions that are shown but not available and sets the scale and
  // angles, so the first draw and the log see a finished ring.
  update(0.0f);
  if (object) logButtons();  // the first update may have closed it again
}

void ObjectContextMenu::close() {
  // A second close is silent and releases nothing.
  if (!object) return;
  kavrion::sound::play("sound/dialog_close.ogg", 1.0f, 0.0f, 0.0f);
  GameLevelObject* previous = object;
  // The menu already counts as closed when the reference is given back, so code run by the release
  // finds no object here. The buttons keep their actions, which does no harm: update and draw stop
  // at the null object, and open rewrites them.
  object = nullptr;
  chosenAction = 0;
  hoveredAction = 0;
  infoShown = false;
  previous->release();
}

ContextMenuButton* ObjectContextMenu::findButton(uint32_t action) {
  // Without this check 0 would match the first empty button.
  if (action == 0) return nullptr;
  for (auto& button : buttons) {
    if (button->action == action) return button.get();
  }
  return nullptr;
}

int32_t ObjectContextMenu::countSteps() const {
  int32_t steps = 0;
  uint32_t previous = 0;
  for (const auto& button : buttons) {
    if (button->action == 0) continue;
    ++steps;
    // The gap falls where the production actions (256 and up) end. Buttons 256, 512 and 4 make
    // three steps plus the gap, so 4. A ring with only one of the two groups has no gap.
    if (previous >= 256 && button->action < 256) ++steps;
    previous = button->action;
  }
  return steps;
}

float ObjectContextMenu::startAngle() const {
  // Half the ring's span is taken off pi, so the middle of the ring lies at pi: one step starts at
  // pi, three steps start at pi - pi / 6 and put the second at pi.
  float a = kPi + float(1 - countSteps()) * kStep / 2.0f;
  // Both limits are inclusive: x = 152 already turns the ring. The sums are done in 64 bits so
  // that an extreme coordinate cannot overflow.
  if (int64_t{point.x} - kEdgeTurn <= 0) {
    a += kPi / 2.0f;
  } else if (int64_t{point.x} + kEdgeTurn >= viewWidth()) {
    a -= kPi / 2.0f;
  }
  return a;
}

void ObjectContextMenu::update(float dt) { update(dt, cursorViewPosition()); }

void ObjectContextMenu::update(float dt, const kavrion::Point& pointer) {
  if (!object) return;
  if (object->decoration || object->unreachable || object->hidden || object->inFog) {
    close();
    return;
  }
  // A running action replaces the whole available set, so the ring shrinks to that action's button
  // while it runs.
  const uint32_t available =
      object->runningAction != 0 ? object->runningAction : object->getAvailableActions();
  if (available == 0) {
    close();
    return;
  }
  // The timer stops at 0, and the scale follows it: 0.25 s left gives 0, 0.1 s gives 0.6, and 0
  // gives full size.
  openingTimer = openingTimer - dt > 0.0f ? openingTimer - dt : 0.0f;
  scaleX = scaleY = 1.0f - 4.0f * openingTimer;
  Sprite::update(dt);
  namespace mouse = kavrion::input::mouse;
  namespace gamepad = kavrion::input::gamepad;
  // The release is only looked at here; it is taken from the input further down, and only when it
  // chose an action.
  const bool click = mouse::hasEvent(mouse::kReleased) || gamepad::hasEvent(0);
  // The hover and the panel are rebuilt every frame: they are switched off here, and the loop
  // turns them on again for the button under the pointer.
  hoveredAction = 0;
  infoBackdrop.alpha = 0;
  infoShown = false;
  Level* owner = level();
  // Without a level there are no free workers and the stock is empty, so an action that costs
  // anything is not affordable.
  const int32_t free = owner ? owner->freeWorkerCount() : 0;
  const act::ResourceList stock = owner ? owner->stockList() : act::ResourceList{};
  bool chosenNow = false;
  float a = startAngle();
  uint32_t previous = 0;
  for (auto& slot : buttons) {
    ContextMenuButton& button = *slot;
    const uint32_t action = button.action;
    if (action == 0) continue;
    if ((available & action) == 0) {
      // A button emptied here does not come back if its action becomes available again; only
      // open() fills buttons, and it ignores the object it is already open for.
      button.action = 0;
      continue;
    }
    // The same gap rule as in countSteps, and the two must change together or the ring is no
    // longer centred. Buttons 256, 512 and 4 stand at a, a + kStep and a + 3 * kStep.
    if (previous >= 256 && action < 256) a += kStep;
    previous = action;
    button.angle = a;
    button.rotation = a;
    const act::ActionCost* cost = object->getActionCost(action);
    // An action without a cost record is never affordable. Otherwise it must be orderable, and
    // both the stock and the free workers must suffice.
    const bool affordable =
        cost && cost->isOrderable() && stock.covers(cost->cost) && free >= cost->workers;
    const bool hit = button.update(pointer, affordable, dt);
    if (hit) {
      hoveredAction = action;
      if (action >= 256) {
        if (auto* construction = dynamic_cast<LevelConstruction*>(object)) {
          fillInfo(*construction, button, affordable, dt);
        }
      }
      // If buttons overlap, the first affordable one in ring order takes the click. The choice is
      // only recorded: the menu stays open, and the order is left to whoever reads chosenAction.
      if (click && !chosenNow && affordable) {
        chosenAction = action;
        chosenNow = true;
      }
    }
    a += kStep;
  }
  if (!click) return;
  if (chosenNow) {
    // Takes the release from both devices, since either may have made the click, so that it does
    // not act a second time elsewhere. A release that closes the menu below is not taken.
    mouse::takeEvent(mouse::kReleased);
    gamepad::takeEvent(0);
    return;
  }
  // A release on a button that cannot be chosen keeps the menu, even on the
  // part of the button outside the close circle.
  if (hoveredAction == 0 && !isWithinRadius(pointer, point, kCloseRadius)) close();
}

// Runs once per opening, because the panel depends only on the menu's point, the frame image and
// the font heights; fillInfo then changes just texts and colours.
void ObjectContextMenu::layoutInfo() {
  const int32_t w = frameWidth(infoFrame);
  const int32_t frameTop = point.y - frameHeight(infoFrame) / 2;
  const int32_t titleHeight = lineHeightOf(*title);
  title->setBox(w, titleHeight);
  title->setPosition(point.x - w / 2, frameTop - titleHeight);
  int32_t costTop = point.y, costBottom = point.y;
  struct Column {
    TextMesh* amount;
    TextMesh* glyph;
    int32_t x;
  };
  // The column centres lie a quarter of the frame width to each side: with the menu at x = 600 and
  // a frame 200 wide, at 550 and 650. The boxes are as wide as the frame and overlap, but each
  // text is centred in its own.
  const Column columns[] = {{costAmount.get(), costGlyph.get(), point.x - w / 4},
                            {gainAmount.get(), gainGlyph.get(), point.x + w / 4}};
  for (const Column& column : columns) {
    const int32_t amountHeight = lineHeightOf(*column.amount);
    const int32_t glyphHeight = lineHeightOf(*column.glyph);
    const int32_t top = point.y - amountHeight * 3 / 4;
    column.amount->setBox(w, amountHeight);
    column.amount->setPosition(column.x - w / 2, top);
    column.glyph->setBox(w, glyphHeight);
    column.glyph->setPosition(column.x - w / 2, top + amountHeight);
    // The separator is centred on the height of the cost column alone.
    if (column.amount == costAmount.get()) {
      costTop = top;
      costBottom = top + amountHeight + glyphHeight;
    }
  }
  separator.positionX = point.x;
  separator.positionY = (costTop + costBottom) / 2;
}

void ObjectContextMenu::fillInfo(LevelConstruction& construction, const ContextMenuButton& button,
                                 bool affordable, float dt) {
  infoBackdrop.colour = button.ringColour;
  infoBackdrop.alpha = kBackdropAlpha;
  kavrion::String hint;
  // A failed lookup empties the title, or the text of the button hovered before would stay.
  if (!construction.getTooltip(&hint, nullptr, button.action)) hint = kavrion::String();
  title->setTextFromString(hint);
  const act::ActionCost* cost = object->getActionCost(button.action);
  act::Resource entry{};
  // firstAmount leaves entry as it was when it finds nothing, so entry is read only behind hasCost
  // and hasGain. Without an amount the texts are set empty, which clears the previous button's.
  const bool hasCost = cost && firstAmount(cost->cost, entry);
  costGlyph->setText(hasCost ? hud::resourceGlyph(entry.kind).c_str() : "");
  costAmount->setTextFromString(hasCost ? hud::contextAmountText(entry.amount)
                                        : kavrion::String());
  const bool hasGain = cost && firstAmount(cost->drop, entry);
  gainGlyph->setText(hasGain ? hud::resourceGlyph(entry.kind).c_str() : "");
  gainAmount->setTextFromString(hasGain ? hud::contextAmountText(entry.amount)
                                        : kavrion::String());
  // Red does not tell what is short: missing stock, too few free workers and an action that cannot
  // be ordered look the same. The yield keeps its colour.
  costAmount->setColor(affordable ? kavrion::video::kWhite : kavrion::video::Color(kShort));
  title->setColor(affordable ? kTitleAffordable : kShort);
  infoBackdrop.update(dt);
  infoFrame.update(dt);
  separator.update(dt);
  for (TextMesh* mesh : {title.get(), costGlyph.get(), costAmount.get(), gainGlyph.get(),
                         gainAmount.get()}) {
    mesh->layout();
  }
  infoShown = true;
}

void ObjectContextMenu::draw() {
  if (!object) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  // Drawn back to front: the panel lies under the centre sprite, and the buttons come last, on top
  // of both.
  if (infoShown) {
    renderer->drawSprite(infoBackdrop);
    renderer->drawSprite(infoFrame);
    drawText(*renderer, *title);
    renderer->drawSprite(separator);
    drawText(*renderer, *costAmount);
    drawText(*renderer, *costGlyph);
    drawText(*renderer, *gainAmount);
    drawText(*renderer, *gainGlyph);
  }
  renderer->drawSprite(*this);
  if (openingTimer > 0.0f) return;
  for (auto& button : buttons) {
    if (button->action != 0) button->draw();
  }
}

void ObjectContextMenu::logButtons() const {
  char line[256];
  int n = std::snprintf(line, sizeof line, "at %d %d;", point.x, point.y);
  for (const auto& button : buttons) {
    // snprintf returns the length it wanted to write, so n can pass the buffer's size. Further
    // buttons are then skipped, before the remaining size would wrap around as an unsigned number.
    if (button->action == 0 || n < 0 || n >= int(sizeof line)) continue;
    const kavrion::Point at = button->iconPosition();
    n += std::snprintf(line + n, sizeof line - size_t(n), " %u@%d,%d", button->action, at.x, at.y);
  }
  kavrion::log("%s: %s", "orvu::ObjectContextMenu::open", line);
}

}  // namespace orvu
