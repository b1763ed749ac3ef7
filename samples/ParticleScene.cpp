// kavrion::samples::ParticleScene: three effects laid out for an 800 x 450 view.
#include "ParticleScene.h"

#include "kavrion/core/Log.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/TextMesh.h"

namespace kavrion::samples {

namespace {

const char* const kFunction = "kavrion::samples::ParticleScene::create";
// Shares its index with kColumns, captions_ and the emitter list in create(): smoke, fire, sparks.
// Every path must begin with "particles/", because the captions cut off that many characters.
const char* const kFiles[ParticleScene::kEffects] = {
    "particles/bakery_smoke.emt", "particles/totem_fire.emt", "particles/explosion.emt"};
const int32_t kColumns[ParticleScene::kEffects] = {150, 400, 650};
constexpr int32_t kGround = 380;
// Bursts fall due at 1.2, 3.2, 5.2 seconds and so on.
constexpr float kFirstBurst = 1.2f;  // seconds
constexpr float kBurstPeriod = 2.0f;

constexpr video::Color kGroundColour = 0xFF3A3226;
constexpr video::Color kBrick = 0xFF8A4A32;
constexpr video::Color kBrickLight = 0xFFA86246;
constexpr video::Color kWood = 0xFF6E4A2A;
constexpr video::Color kWoodLight = 0xFF8C6238;
constexpr video::Color kPaint = 0xFFC89A3C;
constexpr video::Color kStone = 0xFF5A5E66;
constexpr video::Color kStoneLight = 0xFF767C86;

}  // namespace

ParticleScene::~ParticleScene() {
  for (video::TextMesh* caption : captions_) delete caption;
}

// Loads all effects before placing any, and makes the captions last, so a failure leaves captions_
// null. draw() uses the captions unchecked and needs a create() that returned true.
bool ParticleScene::create() {
  particlesystem::Emitter* emitters[kEffects] = {&smoke_, &fire_, &sparks_};
  for (int i = 0; i < kEffects; ++i) {
    if (!emitters[i]->load(kFiles[i])) {
      kavrion::log("%s: the effect '%s' did not load", kFunction, kFiles[i]);
      return false;
    }
  }
  // Smoke leaves the chimney top, the fire sits on the totem, the sparks burst
  // above the stone.
  smoke_.x = static_cast<float>(kColumns[0] + 20), smoke_.y = 206.0f;
  smoke_.angle = 0.18f;  // a light wind from the left
  // The emitter positions follow the shapes in drawProps: the fire is 2 above the bowl's rim at
  // 226, and the smoke's x of 170 is the middle of the chimney cap, 152..188. Move a prop and its
  // emitter together.
  fire_.x = static_cast<float>(kColumns[1]), fire_.y = 224.0f;
  sparks_.x = static_cast<float>(kColumns[2]), sparks_.y = 250.0f;
  smoke_.setActive(true);
  fire_.setActive(true);
  // The sparks are not switched on here; update() does it when this time is reached.
  nextBurst_ = kFirstBurst;

  video::setFontFolder("localized/fonts");
  video::BitmapFont* font = video::getFont("candarab32");
  if (!font) {
    kavrion::log("%s: the font 'candarab32' did not load", kFunction);
    return false;
  }
  for (int i = 0; i < kEffects; ++i) {
    auto* caption = new video::TextMesh(font);
    // Half the box width of 240 to the left, which centres the caption under its column.
    caption->setPosition(kColumns[i] - 120, kGround + 20);
    caption->setBox(240, 30);
    caption->setScale(0.6f);
    caption->setAlignment(video::kAlignCentre);
    caption->setColor(0xFFB8C4D0);
    // Skips the 10 characters of the folder, so "particles/totem_fire.emt" shows as
    // "totem_fire.emt".
    caption->setText(kFiles[i] + 10);  // without "particles/"
    captions_[i] = caption;
  }
  return true;
}

void ParticleScene::update(float dt) {
  time_ += dt;
  if (time_ >= nextBurst_) {
    sparks_.setActive(true);
    // Adds to the due time rather than to time_, so a late frame does not shift the later bursts.
    // At most one burst starts per call.
    nextBurst_ += kBurstPeriod;
  }
  smoke_.update(dt);
  fire_.update(dt);
  sparks_.update(dt);
}

// Later rectangles cover earlier ones, so each light stripe must follow the body it shades.
void ParticleScene::drawProps(video::IRender2D& renderer) {
  using video::Rectangle;
  renderer.drawRect(Rectangle{0, kGround, kViewWidth, kViewHeight}, kGroundColour, true);
  // A bakery roof with its chimney.
  int32_t x = kColumns[0];
  renderer.drawRect(Rectangle{x - 90, 300, x + 90, kGround}, kWood, true);
  renderer.drawRect(Rectangle{x - 90, 300, x - 60, kGround}, kWoodLight, true);
  renderer.drawRect(Rectangle{x + 6, 210, x + 34, 300}, kBrick, true);
  renderer.drawRect(Rectangle{x + 6, 210, x + 14, 300}, kBrickLight, true);
  renderer.drawRect(Rectangle{x + 2, 204, x + 38, 212}, kBrickLight, true);
  // A totem pole with painted bands and a bowl on top.
  x = kColumns[1];
  renderer.drawRect(Rectangle{x - 18, 236, x + 18, kGround}, kWood, true);
  renderer.drawRect(Rectangle{x - 18, 236, x - 8, kGround}, kWoodLight, true);
  // Gives bands at 262, 298 and 334; the next, 370, is past the limit of 360.
  for (int32_t band = 262; band < kGround - 20; band += 36) {
    renderer.drawRect(Rectangle{x - 18, band, x + 18, band + 8}, kPaint, true);
  }
  // Reaches 2 below the pole's top at 236, so no gap shows between them.
  renderer.drawRect(Rectangle{x - 30, 226, x + 30, 238}, kStone, true);
  renderer.drawRect(Rectangle{x - 30, 226, x, 230}, kStoneLight, true);
  // A standing stone the sparks fall around.
  x = kColumns[2];
  renderer.drawRect(Rectangle{x - 26, 300, x + 26, kGround}, kStone, true);
  renderer.drawRect(Rectangle{x - 26, 300, x - 12, kGround}, kStoneLight, true);
}

void ParticleScene::draw(video::IRender2D& renderer) {
  // The props come first so that the particles appear in front of them.
  drawProps(renderer);
  renderer.drawParticles(smoke_);
  renderer.drawParticles(fire_);
  renderer.drawParticles(sparks_);
  for (video::TextMesh* caption : captions_) {
    caption->layout();
    renderer.drawText(*caption, 1.0f);
  }
}

}  // namespace kavrion::samples
