// orvu::AdvancedResourcesShower: the plate, the item's glyph and its counter.
#include "orvu/hud/AdvancedResourcesShower.h"

#include "kavrion/ui/Image.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/hud/Hud.h"
#include "orvu/hud/MainBarResourceMonitor.h"

namespace orvu {

// Builds a window docked at the top right from one plate image, with a glyph text and an amount
// monitor laid on the same point of it, and starts it hidden. setItemKind hands a kind to the
// glyph and the monitor, and update then reads the monitor's kind and flips the visibility to
// match. The monitor's kind is thus the only record of whether the window should show.
AdvancedResourcesShower::AdvancedResourcesShower() {
  dockFlags = kavrion::ui::kDockRight | kavrion::ui::kDockTop;
  plate = hud::adoptChild(new kavrion::ui::Image(kavrion::video::TextureAtlas::load("interface/ingame_new")), this);
  plate->enabledFrame = plate->disabledFrame = kFramePlate;
  plate->updateState();
  const kavrion::Point at = {kGlyphX, plate->height - kGlyphAboveBottom};
  glyph = hud::adoptChild(new kavrion::ui::Text(kavrion::video::getFont("candara55_tooltip")), plate);
  glyph->setPosition(at);
  glyph->width = kGlyphWidth;
  glyph->height = kGlyphHeight;
  glyph->alignment = kavrion::video::kAlignLeft | kavrion::video::kAlignMiddle;
  glyph->updateState();
  monitor = hud::adoptChild(new MainBarResourceMonitor(), plate);
  monitor->setPosition(at);
  width = plate->width;
  height = plate->height;
  fade(false, 0.0f);
}

void AdvancedResourcesShower::update(float dt, const kavrion::Point& cursor) {
  const bool wanted = monitor->kind != MainBarResourceMonitor::kNoKind;
  // fade is called only when the visibility has to change, not on every update.
  if (isVisible() != wanted) fade(wanted, 0.0f);
  Window::update(dt, cursor);
}

void AdvancedResourcesShower::setItemKind(int32_t kind) {
  if (kavrion::video::TextMesh* block = glyph->getTextBlock()) {
    block->setText(hud::resourceGlyph(kind).c_str());
  }
  monitor->kind = kind;
  // The new kind may have the same amount as the old one, so the remembered amount is reset along
  // with the kind.
  monitor->shownAmount = MainBarResourceMonitor::kNoAmount;
}

}  // namespace orvu
