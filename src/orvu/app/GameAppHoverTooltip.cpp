// The level's hover tooltip: what lies under the cursor (a context-menu action, the
// main bar, the task panel or the hovered object) decides what the one tooltip
// says and where it stands, every frame anew.
#include <algorithm>
#include <cstdint>

#include "kavrion/core/Localization.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/ActionCost.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/video/ViewConversion.h"
#include "orvu/app/GameApp.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/MainBar.h"
#include "orvu/hud/ObjectContextMenu.h"
#include "orvu/hud/TaskPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelAltar.h"
#include "orvu/objects/LevelBuilding.h"
#include "orvu/objects/LevelConstruction.h"
#include "orvu/objects/LevelConstructionPlace.h"
#include "orvu/objects/LevelExchanger.h"
#include "orvu/objects/LevelGrove.h"
#include "orvu/objects/LevelObstacle.h"
#include "orvu/objects/LevelSelfWorkedConstruction.h"
#include "orvu/objects/LevelSimpleBuildings.h"
#include "orvu/objects/LevelTotem.h"
#include "orvu/objects/LevelWaterObjects.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::Point;
using kavrion::String;

// Added to the cursor when the content chose no place, and taken off again together with the
// tooltip's size when it turns to the other side. A turned tooltip therefore ends exactly at the
// cursor, without this gap.
constexpr Point kCursorOffset = {24, 16};
// The task panel's part that explains it, from its corner and far edges.
constexpr int32_t kTasksLeft = 38;
constexpr int32_t kTasksTop = 40;
// Taken off the panel's width and height. On a panel 300 wide, the accepted x from its corner runs
// from 38 to 283.
constexpr int32_t kTasksFarMargin = 16;
// Measured from the panel's corner: x is where the tooltip's middle goes, y is the line it is
// raised from.
constexpr Point kTasksTooltipAt = {221, 24};

const String& text(const char* key) { return kavrion::localization::getString(key); }

// A class derived from T passes too, so in a chain of these tests a derived class has to come
// before its base.
template <typename T>
bool is(const GameLevelObject& object) {
  return dynamic_cast<const T*>(&object) != nullptr;
}

// Where the frame's content puts the tooltip; unplaced, it follows the cursor.
struct Placement {
  // 64 bits, so that sums of 32-bit level coordinates, sizes and the camera origin cannot overflow
  // before clampAxis narrows them.
  int64_t x = 0;
  int64_t y = 0;
  bool placed = false;

  // Centred over the rectangle, its top raised by num / den of the tooltip's height.
  void above(int64_t left, int64_t right, int64_t top, int64_t w, int64_t h, int64_t num,
             int64_t den) {
    // For a rectangle from 100 to 200 and a tooltip 60 wide this gives 100 + (100 - 60) / 2 = 120.
    // A tooltip wider than the rectangle sticks out on both sides.
    x = left + (right - left - w) / 2;
    // Multiplied before it is divided, or the integer division would lose the fraction: 10 * 45 /
    // 9 is 50, while 10 / 9 * 45 would be 45. A ratio above 1 leaves a gap over the top edge; one
    // below 1 lets the tooltip cover it.
    y = top - num * h / den;
    placed = true;
  }
};

// Composes the tooltip for one frame over a level that waits or plays.
class HoverComposer {
 public:
  // The camera's origin is read once here, so one frame's conversions all use the same view.
  HoverComposer(Tooltip& tooltip, Level& level, const Point& cursor)
      : tooltip_(tooltip), level_(level), cursor_(cursor), origin_(level.camera.getViewOrigin()) {}

  // The first source that applies wins. An open context menu shuts out the others even with no
  // action hovered, so nothing behind it shows through. The result stays unplaced for the menu's
  // actions, which leaves the placing to updateHoverTooltip.
  Placement compose() {
    if (ObjectContextMenu* menu = hudContext().contextMenu; menu && menu->object) {
      showMenuAction(*menu);
    } else if (MainBar* bar = hudContext().mainBar;
               bar && bar->findTooltipWidget(bar->toLocal(cursor_))) {
      showMainBar(*bar);
    } else if (!showTaskPanel()) {
      showHoveredObject();
    }
    return placement_;
  }

 private:
  // The hovered action of the menu with its cost; the cursor places it.
  void showMenuAction(ObjectContextMenu& menu) {
    if (menu.hoveredAction == 0) {
      tooltip_.hide();
      return;
    }
    const act::ActionCost* cost = menu.object->getActionCost(menu.hoveredAction);
    if (!cost || cost->isEmpty()) return;
    const char* key = nullptr;
    switch (menu.hoveredAction) {
      case act::kActionUpgrade: key = "tooltip_upgrade"; break;
      case act::kActionRepair: key = "tooltip_repair"; break;
      case act::kActionDestroy: key = "tooltip_destroy"; break;
      // All seven produce actions share one title; what tells them apart is the cost looked up
      // above.
      case act::kActionProduce1:
      case act::kActionProduce2:
      case act::kActionProduce3:
      case act::kActionProduce4:
      case act::kActionProduce5:
      case act::kActionProduce6:
      case act::kActionProduce7: key = "tooltip_build"; break;
      default: return;
    }
    // With no reachable place for the action, the price gives way to a line that says so.
    if (level_.reachableActionsMask(menu.object, menu.hoveredAction) != 0) {
      tooltip_.showActionCost(text(key), cost);
    } else {
      tooltip_.setTitleAndText(text(key), text("tooltip_noplaces"));
    }
  }

  // Relies on compose having found a widget under the cursor. The bar's text and anchor calls take
  // the view cursor itself, while findTooltipWidget takes it in the bar's own coordinates.
  void showMainBar(MainBar& bar) {
    const String info = bar.infoTextAt(cursor_);
    if (!info.isEmpty()) {
      tooltip_.setTitleAndText(bar.tooltipTextAt(cursor_), info);
    } else {
      tooltip_.setText(bar.tooltipTextAt(cursor_));
    }
    // Asked for after the text is set, because the anchor depends on the tooltip's width.
    const Point anchor = bar.tooltipAnchorAt(cursor_, tooltip_.width);
    placeAt(anchor.x, anchor.y);
  }

  // False without a panel or with the cursor outside its explained part, which sends compose on to
  // the hovered object.
  bool showTaskPanel() {
    const TaskPanel* panel = hudContext().taskPanel;
    if (!panel) return false;
    const Point corner = panel->getAbsolutePosition();
    const int64_t rx = int64_t(cursor_.x) - corner.x, ry = int64_t(cursor_.y) - corner.y;
    // The near edges belong to the area, the far ones do not.
    if (rx < kTasksLeft || ry < kTasksTop || rx >= panel->width - kTasksFarMargin ||
        ry >= panel->height - kTasksFarMargin) {
      return false;
    }
    tooltip_.setText(text("tooltip_tasksbar"));
    // With the corner at (0, 600) and a tooltip of 200 by 40, x is 0 + 221 - 100 = 121 and y is
    // 600 + 24 - 50 = 574.
    placeAt(int64_t(corner.x) + kTasksTooltipAt.x - tooltip_.width / 2,
            int64_t(corner.y) + kTasksTooltipAt.y - 5 * int64_t(tooltip_.height) / 4);
    return true;
  }

  // Tries the sources from the most specific to the most general: the classes that supply their
  // own text and anchor, then showByClass, then showByShownActions. Decorations and busy objects
  // say nothing, whatever their class.
  void showHoveredObject() {
    GameLevelObject* object = level_.hoveredObject;
    if (!object || object->decoration || level_.isObjectBusy(object)) {
      tooltip_.hide();
      return;
    }
    if (auto* construction = dynamic_cast<LevelConstruction*>(object)) {
      showConstruction(*construction);
    } else if (auto* exchanger = dynamic_cast<LevelExchanger*>(object)) {
      // Left unset here and read by showPriced only when the call returns true. The buffer and the
      // anchor go on as a pointer and a reference, so it does not matter in which order the
      // arguments are evaluated.
      char found[kTooltipTextSize];
      Point anchor;
      showPriced(exchanger->getHoverTooltip(found, &anchor), found, anchor, *object);
    } else if (auto* obstacle = dynamic_cast<LevelObstacle*>(object)) {
      char found[kTooltipTextSize];
      Point anchor;
      showPriced(obstacle->getHoverTooltip(found, &anchor), found, anchor, *object);
    } else if (!showByClass(*object)) {
      showByShownActions(*object);
    }
  }

  // The construction's own text comes first, and what goes with it is chosen in order: a resource,
  // the price of the button's action, the price of the default action, or nothing. Without a text
  // of its own, only a self-worked construction that still stands has something to show, its
  // production.
  void showConstruction(LevelConstruction& construction) {
    char found[kTooltipTextSize];
    Point anchor;
    TooltipResource resource;
    if (construction.getHoverTooltip(found, &anchor, &resource)) {
      const String title(found);
      // A negative kind means that the construction named no resource.
      if (resource.kind >= 0) {
        tooltip_.showTitleWithResource(title, {resource.kind, resource.amount});
      } else if (construction.actionButton) {
        tooltip_.showActionCost(title,
                                construction.getActionCost(construction.actionButton->action));
      } else if (const act::ActionCost* cost = construction.getActionCost(act::kActionDefault)) {
        tooltip_.showActionCost(title, cost);
      } else {
        tooltip_.setText(title);
      }
      placeOver(levelToView(anchor));
      return;
    }
    auto* worked = dynamic_cast<LevelSelfWorkedConstruction*>(&construction);
    if (!worked) {
      tooltip_.hide();
    } else if (!worked->destroyed) {
      showProduction(*worked, [&](act::ResourceList& out) { worked->getProduction(out); });
    }
  }

  // An exchanger's or an obstacle's text with the price of its default action.
  void showPriced(bool given, const char* found, const Point& anchor, GameLevelObject& object) {
    if (!given) {
      tooltip_.hide();
      return;
    }
    const act::ActionCost* cost = object.getActionCost(act::kActionDefault);
    // An object without a cost for its default action still gets its title, with an empty price
    // list.
    tooltip_.showTitleWithPrice(String(found), cost ? cost->cost : act::ResourceList());
    placeOver(levelToView(anchor));
  }

  // The callback fills the list, so that classes can share this through their own getProduction
  // without a common base that declares it.
  template <typename Produce>
  void showProduction(GameLevelObject& object, Produce produce) {
    act::ResourceList production;
    produce(production);
    tooltip_.showTitleWithIncome(text("tooltip_produces"), production);
    // 5 / 4 leaves a quarter of the height free: a tooltip 40 high starts 50 above the sprite's
    // top and ends 10 above it.
    placeAboveSprite(object, 5, 4);
  }

  // The classes that decide by their own kind; false for the rest.
  bool showByClass(GameLevelObject& object) {
    // The button may be null. An altar or a barrier without one falls through to the shown
    // actions, as do the classes further down.
    const act::LevelObjectActionButton* button = object.actionButton;
    if (button && is<LevelAltar>(object)) {
      // The button's current action picks both the title and the cost, so the two must be changed
      // together.
      if (button->action == act::kActionRepair) {
        tooltip_.showActionCost(text("tooltip_repair"), object.getActionCost(act::kActionRepair));
      } else if (button->action == act::kActionDefault) {
        tooltip_.showActionCost(text("tooltip_cure"), object.getActionCost(act::kActionDefault));
      }
      placeOver(levelToView(object.getActionButtonPosition()));
      return true;
    }
    if (button && is<LevelBarrier>(object)) {
      showButtonCost(object, "tooltip_repair");
      placeOver(levelToView(object.getActionButtonPosition()));
      return true;
    }
    // Tested before the general button check, because a grove is decided here with or without a
    // button. True is returned for a destroyed one as well, which keeps it from
    // showByShownActions.
    if (auto* grove = dynamic_cast<LevelGrove*>(&object)) {
      if (!grove->destroyed) {
        showProduction(*grove, [&](act::ResourceList& out) { grove->getProduction(out); });
      }
      return true;
    }
    if (!button) return false;
    if (is<LevelRam>(object) || is<LevelStatue>(object) || is<LevelStatue2>(object)) {
      showButtonCost(object, "tooltip_repair");
      placeAboveSprite(object, 5, 4);
    } else if (is<LevelRoad>(object)) {
      showButtonCost(object, "tooltip_repair");
      placeOver(levelToView(object.getActionButtonPosition()));
    } else if (is<LevelTreeOfLove>(object)) {
      showButtonCost(object, "tooltip_treeoflove");
      // Raised by only half its height, so the lower half lies over the sprite: of 40 pixels, 20
      // cover it.
      placeAboveSprite(object, 1, 2);
    } else if (is<LevelWaterPump>(object)) {
      showButtonCost(object, "tooltip_waterpump");
      placeAboveSprite(object, 5, 4);
    } else if (auto* dam = dynamic_cast<LevelQuestDam*>(&object)) {
      showStaged(object, "tooltip_questdam", dam->stage);
    } else if (auto* statue = dynamic_cast<LevelQuestWizardStatue*>(&object)) {
      showStaged(object, "tooltip_questwizardstatue", statue->stage);
    } else {
      return false;
    }
    return true;
  }

  // Needs an action button; the callers have checked for one.
  void showButtonCost(GameLevelObject& object, const char* key) {
    tooltip_.showActionCost(text(key), object.getActionCost(object.actionButton->action));
  }

  // The stage's own text when the table has it, else the plain one; over the button.
  void showStaged(GameLevelObject& object, const char* key, int32_t stage) {
    // Stage 2 of "tooltip_questdam" looks for "tooltip_questdam_stage2" and falls back to
    // "tooltip_questdam". A new stage thus works before it has a text of its own.
    String staged(key);
    staged.append("_stage%1");
    staged.argInt(stage);
    showButtonCost(object, kavrion::localization::hasString(staged.c_str()) ? staged.c_str() : key);
    placeOver(levelToView(object.actionButton->getPosition()));
  }

  void showByShownActions(GameLevelObject& object) {
    // A bit mask of actions. With none shown, only a construction place and a lake still have
    // something to say.
    const uint32_t shown = object.getShownActions();
    if (shown == 0) {
      if (is<LevelConstructionPlace>(object)) {
        tooltip_.setText(text("tooltip_constructionplace_overgrown"));
        placeAboveSprite(object, 5, 4);
      } else if (is<LevelLake>(object)) {
        tooltip_.showTitleWithResource(text("tooltip_lake"), {0, 0});
        placeAboveSprite(object, 5, 4);
      } else {
        tooltip_.hide();
      }
      return;
    }
    // Stays null when the default action is not among the shown ones; the titles below are then
    // passed on with no cost.
    const act::ActionCost* cost =
        (shown & act::kActionDefault) ? object.getActionCost(act::kActionDefault) : nullptr;
    const char* key = is<LevelRock>(object)       ? "tooltip_rocks"
                      : is<LevelStockade>(object) ? "tooltip_stockade"
                      : is<LevelTotem>(object)    ? "tooltip_totem"
                                                  : nullptr;
    if (key) {
      tooltip_.showActionCost(text(key), cost);
      placeAboveSprite(object, 5, 4);
    } else if (auto* lake = dynamic_cast<LevelLake*>(&object)) {
      tooltip_.showTitleWithResource(text("tooltip_lake"), {0, lake->fishes});
      placeAboveSprite(object, 5, 4);
    } else if (is<LevelTree>(object)) {
      tooltip_.showActionCost(text("tooltip_tree"), cost);
      // A smaller gap than the other sprites get: a tooltip 45 high is raised by 50, which leaves
      // 5.
      placeAboveSprite(object, 10, 9);
    } else {
      tooltip_.hide();
    }
  }

  // With the origin at (300, 100), the level point (900, 500) becomes (600, 400) in the view.
  Point levelToView(const Point& p) const {
    return {int32_t(int64_t(p.x) - origin_.x), int32_t(int64_t(p.y) - origin_.y)};
  }
  // Setting the flag is what keeps updateHoverTooltip from putting the tooltip beside the cursor;
  // the clamp into the view still follows.
  void placeAt(int64_t x, int64_t y) {
    placement_.x = x;
    placement_.y = y;
    placement_.placed = true;
  }
  // Centred on the view point, raised by 6 / 4 of the tooltip's height.
  void placeOver(const Point& p) {
    // The point serves as a rectangle of no width. A tooltip 40 high is raised by 60, so it ends
    // 20 above the point.
    placement_.above(p.x, p.x, p.y, tooltip_.width, tooltip_.height, 6, 4);
  }
  // Over the sprite bounds in view pixels; without sprites over the button point.
  void placeAboveSprite(const GameLevelObject& object, int64_t num, int64_t den) {
    ScreenRect bounds = object.getSpriteBounds();
    // The button point is in level coordinates like the bounds, so the shift by the origin below
    // fits both cases.
    if (bounds.isEmpty()) {
      const Point button = object.getActionButtonPosition();
      bounds = {button.x, button.y, button.x, button.y};
    }
    placement_.above(int64_t(bounds.left) - origin_.x, int64_t(bounds.right) - origin_.x,
                     int64_t(bounds.top) - origin_.y, tooltip_.width, tooltip_.height, num, den);
  }

  Tooltip& tooltip_;
  Level& level_;
  const Point cursor_;
  const Point origin_;
  Placement placement_;
};

// Inside the view on one axis: at 0 for a tooltip larger than the view.
int32_t clampAxis(int64_t p, int32_t size, int32_t view) {
  // Limited before the cast, which would otherwise wrap: 3000000000 would turn negative and land
  // at the opposite edge, while here it becomes INT32_MAX and stays on its own side.
  const int64_t inRange = std::clamp<int64_t>(p, INT32_MIN, INT32_MAX);
  return Tooltip::clampIntoView(int32_t(inRange), size, view);
}

}  // namespace

// Content is composed first and placed second, since the turn and the clamp need the size of the
// tooltip as filled this frame. update(dt) runs on the hidden path too, so the tooltip gets its
// time step in either case.
void GameApp::updateHoverTooltip(float dt, const Point& cursor) {
  Tooltip* tooltip = hudContext().tooltip;
  if (!tooltip) return;
  Level* level = levelContext().level;
  if (!level || (level->state != kLevelWaiting && level->state != kLevelPlaying)) {
    tooltip->hide();
    tooltip->update(dt);
    return;
  }
  Placement p = HoverComposer(*tooltip, *level, cursor).compose();
  int32_t viewWidth = 0, viewHeight = 0;
  kavrion::video::getViewSize(viewWidth, viewHeight);
  if (!p.placed) {
    // Beside the cursor, turned to its other side at the view's right and bottom edges.
    p.x = int64_t(cursor.x) + kCursorOffset.x;
    p.y = int64_t(cursor.y) + kCursorOffset.y;
    // In a view 1024 wide with the cursor at 900 and a tooltip 200 wide, 924 + 200 reaches past
    // the edge, so x becomes 924 - 224 = 700 and the tooltip ends at the cursor.
    if (p.x + tooltip->width >= viewWidth) p.x -= tooltip->width + kCursorOffset.x;
    if (p.y + tooltip->height >= viewHeight) p.y -= tooltip->height + kCursorOffset.y;
  }
  // Content that chose its own place is clamped as well, for example over an object at the view's
  // top edge.
  tooltip->setPosition(clampAxis(p.x, tooltip->width, viewWidth),
                       clampAxis(p.y, tooltip->height, viewHeight));
  tooltip->update(dt);
}

}  // namespace orvu
