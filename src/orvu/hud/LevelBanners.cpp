// orvu::LevelStartBanner and LevelCompleteBanner: the start text, the grow, stay, fade and skip.
#include "orvu/hud/LevelBanners.h"

#include "kavrion/core/Localization.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/DesignSize.h"
#include "orvu/data/GameData.h"
#include "orvu/frontend/Caption.h"
#include "orvu/hud/Hud.h"
#include "orvu/objects/LevelServices.h"

namespace orvu {
namespace {

constexpr int32_t kTextMargin = 256;

// Falls back to the design size when there is no renderer or its view has no width, so the banners
// can be laid out in either case.
kavrion::video::Rectangle viewRect() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    const kavrion::video::Rectangle view = renderer->getViewRect();
    if (view.left < view.right) return view;
  }
  return {0, 0, kDesignWidth, kDesignHeight};
}

}  // namespace

LevelStartBanner::LevelStartBanner() {
  dockFlags = 15;
  const kavrion::video::Rectangle view = viewRect();
  auto* text = new kavrion::ui::Text(kavrion::video::getFont("adlibbt64"));
  text->alignment = kavrion::video::kAlignCentre;
  text->pitchX = 2;
  text->width = view.width();
  // The text is lower than the view by the margin: a view 768 high gives a text 512 high.
  text->height = view.height() - kTextMargin;
  if (kavrion::video::TextMesh* block = text->getTextBlock()) {
    block->setTextFromString(kavrion::localization::getString("start_level"));
  }
  text->updateState();
  text->setParent(this);
  // The text is still read below, so it must have its parent before this reference is let go.
  text->release();
  width = text->width;
  height = text->height;
  fade(false, 0.0f);
}

void updateStartBanner(LevelStartBanner* banner, float dt, int32_t levelState, bool dialogShown) {
  // A waiting level without a dialog passes true, true and the banner fades in. Once the level
  // leaves the waiting state it is false, true, a fade out; a dialog line makes it false, false,
  // which hides the banner without a fade.
  hud::showWidgetFaded(banner, dt, levelState == kLevelWaiting && !dialogShown, !dialogShown);
}

LevelCompleteBanner::LevelCompleteBanner()
    : Sprite(kavrion::video::TextureAtlas::load(
          kavrion::localization::getLocalizedPath("level_complette.tai").c_str())) {
  hud::showCentredFrame(*this, 0);
  // Fade 0 shows nothing until the level starts the banner.
  scaleX = scaleY = 0.0f;
  alpha = 0;
}

void LevelCompleteBanner::update(float dt) {
  const float time = GameData::tuning().completeLevelTime;
  // A time of 0 or less (or none) ends the banner at once: the level's end waits
  // for a negative fade.
  if (!(time > 0.0f)) {
    fade = -1.0f;
    return;
  }
  // The fade is a share of the whole time, not seconds: with a time of 2, a frame of 0.5 takes off
  // 0.25.
  fade -= dt / time;
  if (!(fade >= 0.0f)) return;
  float k = 1.0f;
  // k is both the scale and the opacity. At fade 0.9 it is 1 - 0.1 / 0.2 = 0.5, from 0.8 down to
  // 0.1 it stays 1, and at 0.05 it is 0.5 again.
  if (fade > 0.8f) {
    k = 1.0f - (fade - 0.8f) / 0.2f;
  } else if (fade <= 0.1f) {
    k = fade / 0.1f;
  }
  scaleX = scaleY = k;
  alpha = channelByte(k * 255.0f);
  Sprite::update(0.0f);
}

void LevelCompleteBanner::skip() {
  if (fade > 0.8f) {
    fade = (fade - 0.8f) * 0.5f;
  } else if (fade > 0.1f) {
    // At 0.1 k is still 1, so a picture at full size starts to fade without a jump. At 0.1 or
    // below it is already fading and is left alone.
    fade = 0.1f;
  }
}

void LevelCompleteBanner::draw() {
  if (fade < 0.0f) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  const kavrion::video::Rectangle view = viewRect();
  // The centre is taken anew at each draw, so the picture follows a view that changes while it is
  // up.
  positionX = (view.left + view.right) / 2;
  positionY = (view.top + view.bottom) / 2;
  renderer->drawSprite(*this);
}

}  // namespace orvu
