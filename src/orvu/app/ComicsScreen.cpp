// The comics screen's entry, frame and drawing.
#include "orvu/app/ComicsScreen.h"

#include "kavrion/video/render2d/IRender2D.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/Comics.h"
#include "orvu/frontend/FrontendContext.h"

namespace orvu {

// Plays one comics held in the front end's record, where entry puts it and each frame looks it up
// again. A null pointer there means that none was made or that its load failed, so every later use
// checks it first. The world map is only requested here, not entered directly.
void ComicsScreen::createComics() {
  GameContext& ctx = gameContext();
  if (!ctx.nextComicsFile) return;
  frontendContext().comics = new Comics();
  if (!frontendContext().comics->load(ctx.nextComicsFile->c_str())) {
    app_.destroyComics();
    ctx.requestedScreen = kScreenWorldMap;
  }
}

void ComicsScreen::enter(int32_t /*from*/) {
  app_.destroyLevelInterface();
  app_.destroyLevel();
  app_.destroyMetaScreens();
  createComics();
  if (frontendContext().comics) frontendContext().comics->start();
}

void ComicsScreen::update(float dt, const kavrion::Point& /*cursor*/) {
  // A comics that failed to load is gone; the world map follows.
  if (frontendContext().comics) {
    frontendContext().comics->update(dt);
    if (frontendContext().comics->finished) gameContext().requestedScreen = kScreenWorldMap;
  }
}

void ComicsScreen::draw(kavrion::video::IRender2D& renderer) {
  if (frontendContext().comics) {
    kavrion::Point origin = frontendContext().comics->viewOrigin();
    renderer.setOffset(origin.x, origin.y);
    frontendContext().comics->draw();
    // Back to zero, so that what is drawn next is not shifted by the comics' origin.
    renderer.setOffset(0, 0);
  }
}

}  // namespace orvu
