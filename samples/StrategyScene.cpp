// The strategy sample's scene: the strategy framework's pieces as a level uses
// them, with the game's parts (the object, its button and bar, the dialog box and
// the cell lattice) played by small stand-ins of the sample's own.
#include "StrategyScene.h"

#include <cstring>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/game/strategy/Action.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/game/strategy/LevelDrop.h"
#include "kavrion/game/strategy/LevelObject.h"
#include "kavrion/game/strategy/LevelObjectActionButton.h"
#include "kavrion/game/strategy/LevelObjectActionProgressShower.h"
#include "kavrion/game/strategy/WaterCaustics.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "kavrion/video/render2d/TextureAtlasNames.h"

namespace kavrion::game::strategy {
namespace {

// Builds and runs a small level. create() loads the texts and pictures, starts the hut's action
// and connects the dialog to its presenter. update() then drives everything from the frame time:
// the hut's progress turns into pending gain, the gain into drops, and the drops fly until they
// land, while the dialog starts on its own timer. draw() paints the same objects from back to
// front. update() and draw() use the pointers unchecked, so they may run only after create() has
// returned true; the destructor also copes with a create() that stopped halfway.
const char* const kName = "kavrion_strategy_sample";
// The speakers and moods of the sample's dialog.
const char* const kSpeakers[] = {"leader", "lampman", "wizard"};
const char* const kMoods[] = {"normal", "evil", "wonder"};

constexpr Point kHutCell = {16, 11};
constexpr Point kHutFrame = {160, 150};  // the hut pictures' frame
constexpr Point kWaterPosition = {120, 390};
constexpr Point kWaterArea = {480, 280};
constexpr float kWorkSeconds = 1.5f;
constexpr float kDialogStart = 0.5f;
constexpr float kLineReadySeconds = 0.25f;

// The sample's lattice: one column step (60, 15), one row step (-28, 35).
Point latticePoint(const Point& cell) {
  // The hut's cell (16, 11) gives x = 264 + 960 - 308 = 916 and y = -243 + 240 + 385 = 382.
  return Point{264 + 60 * cell.x - 28 * cell.y, -243 + 15 * cell.x + 35 * cell.y};
}

// Finds an image's index by its exact name. Without a name table, or when no name matches, the
// result is 0, so the first image is shown.
uint32_t imageNamed(const video::TextureAtlasNames* names, const char* name) {
  for (uint32_t i = 0; names && i < names->count; ++i) {
    if (std::strcmp(names->names[i], name) == 0) return i;
  }
  return 0;
}

// Each sprite gets its own clone of the atlas, which is why create() can delete the atlas it
// loaded once the sprites exist. The caller owns the returned sprite.
video::Sprite* spriteOf(const video::TextureAtlas& atlas, const video::TextureAtlasNames* names,
                        const char* image, int32_t pivotX, int32_t pivotY) {
  auto* sprite = new video::Sprite(atlas.clone());
  sprite->setFrame(imageNamed(names, image));
  sprite->pivotX = pivotX;
  sprite->pivotY = pivotY;
  return sprite;
}

void drawSprite(const video::Sprite* sprite) {
  if (sprite) video::getRenderer()->drawSprite(*sprite);
}

// A button that is only shown: it never reports a click, because the scene starts the hut's action
// itself. It owns its sprite and keeps its position there, so the sprite must not be null.
class SampleButton : public LevelObjectActionButton {
 public:
  explicit SampleButton(video::Sprite* sprite)
      : LevelObjectActionButton(kActionProduce1), sprite_(sprite) {}
  ~SampleButton() override { delete sprite_; }
  Point getPosition() override { return Point{sprite_->positionX, sprite_->positionY}; }
  void setPosition(const Point& point) override {
    sprite_->positionX = point.x;
    sprite_->positionY = point.y;
  }
  bool update(float, const Point&) override { return false; }
  void draw() override { drawSprite(sprite_); }
  bool wasClicked() override { return false; }
  int32_t getState() override { return enabled_ ? 0 : 3; }
  void setEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  video::Sprite* sprite_;
  bool enabled_ = true;
};

// A progress bar of two pictures in the same place: the back is drawn whole and the fill is cut
// off at the current progress. It owns both sprites.
class SampleBar : public LevelObjectActionProgressShower {
 public:
  SampleBar(video::Sprite* back, video::Sprite* fill) : back_(back), fill_(fill) {}
  ~SampleBar() override {
    delete back_;
    delete fill_;
  }
  void update(float, float progress, const Point& point) override {
    // Clamped to 0..1 so that the clip in draw() is never negative or wider than the picture.
    progress_ = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    for (video::Sprite* s : {back_, fill_}) {
      s->positionX = point.x;
      s->positionY = point.y;
    }
  }
  void draw() override {
    drawSprite(back_);
    const video::TextureAtlasImage* image = fill_->currentImage();
    if (!image) return;
    // The clip keeps the left part of the fill and drops fractions of a pixel: a picture 75 wide
    // at progress 0.5 shows 37 columns.
    video::Rectangle clip{0, 0, static_cast<int32_t>(static_cast<float>(image->width) * progress_),
                          image->height};
    video::getRenderer()->drawSprite(*fill_, &clip);
  }

 private:
  video::Sprite* back_;
  video::Sprite* fill_;
  float progress_ = 0.0f;
};

}  // namespace

// A hut whose one action yields food, wood and mana.
class SampleHut : public LevelObject {
 public:
  SampleHut() : LevelObject(kHutCell, Point{2, 2}) {
    // Speed is the inverse of the work time: 1 / 1.5 s is about 0.67 of the action per second.
    produce_.speed = 1.0f / kWorkSeconds;
    produce_.drop = {{0, 35}, {1, 20}, {5, 8}};
  }
  const ActionCost* getActionCost(uint32_t action) override {
    // The pointer leads into this object, so it is valid only while the hut lives. Other actions
    // have no cost entry and get null.
    return action == kActionProduce1 ? &produce_ : nullptr;
  }
  uint32_t getAvailableActions() override { return kActionProduce1; }

 private:
  ActionCost produce_;
};

// The dialog box: a panel at the bottom right with the line's text; it logs each
// line and lets the line advance once it has been shown for a moment.
class SamplePresenter : public DialogSystemPresenter {
 public:
  explicit SamplePresenter(video::BitmapFont* font) : text_(font) {
    text_.setPosition(kLeft + 20, kTop + 16);
    // The text box leaves a margin inside the panel: 1330 - 700 - 40 = 590 wide and 740 - 610 - 32
    // = 98 high.
    text_.setBox(kRight - kLeft - 40, kBottom - kTop - 32);
    text_.setScale(0.6f);
    text_.setWordWrap(true);
    text_.setColor(0xFFF2E6C8);
  }
  void showLine(int32_t speaker, int32_t mood, const char* key, const char* text) override {
    ++linesShown;
    kavrion::log("%s: dialog line %d speaker %d mood %d key %s: %s", kName, linesShown, speaker,
                 mood, key, text);
    text_.setText(text);
    // The wait starts again with every line, so each one stays at least kLineReadySeconds before
    // isReady() allows the next.
    shownFor_ = 0.0f;
    active_ = true;
  }
  void close() override {
    kavrion::log("%s: dialog closed after %d lines", kName, linesShown);
    active_ = false;
    // Kept apart from active_, which is also false before the first line; closed alone tells that
    // the dialog has ended.
    closed = true;
  }
  bool isActive() override { return active_; }
  bool isReady() override { return shownFor_ >= kLineReadySeconds; }
  void update(float dt) override { shownFor_ += dt; }
  void draw() override {
    if (!active_) return;
    video::IRender2D* renderer = video::getRenderer();
    renderer->drawRect(video::Rectangle{kLeft, kTop, kRight, kBottom}, 0xD8201810, true);
    renderer->drawRect(video::Rectangle{kLeft, kTop, kRight, kBottom}, 0xFFD7AA46, false);
    text_.layout();
    renderer->drawText(text_, 1.0f);
  }

  int32_t linesShown = 0;
  bool closed = false;

 private:
  static constexpr int32_t kLeft = 700, kTop = 610, kRight = 1330, kBottom = 740;

  video::TextMesh text_;
  float shownFor_ = 0.0f;
  bool active_ = false;
};

// Members that create() did not reach are still null, so this also cleans up after a failed
// create(). Drops and the hut are given back with release(), the rest is deleted. The cell
// function is cleared last, after the level objects are released.
StrategyScene::~StrategyScene() {
  for (LevelDrop* drop : drops_) drop->release();
  if (hut_) hut_->release();
  delete pond_;
  delete caustics_;
  delete presenter_;
  LevelObject::setCellPointFunction(nullptr);
  localization::unload();
}

bool StrategyScene::create() {
  // Set before the hut is made, so that the level objects find the sample's lattice in place.
  LevelObject::setCellPointFunction(&latticePoint);
  // A fixed seed makes the random numbers repeat from run to run, so that the logged values can be
  // compared.
  random::setSeed(19);
  if (!loadTexts()) return false;

  pond_ = new video::Sprite(video::TextureAtlas::load("levels/sample_pond.tai"));
  pond_->positionX = kWaterPosition.x;
  pond_->positionY = kWaterPosition.y;
  caustics_ = new WaterCaustics();
  caustics_->position = kWaterPosition;
  caustics_->area = kWaterArea;
  caustics_->scaling = 0.5f;
  caustics_->setOpacity(0.7f);
  // The mask image is one image of a packed texture: spread that part over the water.
  video::TextureAtlas* mask = video::TextureAtlas::load("levels/sample_pond_mask.tai");
  if (mask && mask->imageCount > 0) {
    caustics_->maskLeft = mask->images[0].uLeft;
    caustics_->maskTop = mask->images[0].vTop;
    caustics_->maskRight = mask->images[0].uRight;
    caustics_->maskBottom = mask->images[0].vBottom;
  }
  caustics_->setMask(mask);

  video::TextureAtlasNames* names = nullptr;
  video::TextureAtlas* atlas = video::TextureAtlas::load("levels/sample_hut.tai", &names);
  // On failure only the local atlas and names are freed here; pond_ and caustics_ stay in their
  // members for the destructor.
  if (!atlas || !caustics_->getQuad() || !pond_->currentImage()) {
    kavrion::log("%s: the level pictures did not load", kName);
    delete atlas;
    delete names;
    return false;
  }
  hut_ = new SampleHut();
  hut_->groundSprite = spriteOf(*atlas, names, "hut_ground", 0, 0);
  hut_->shadowSprite = spriteOf(*atlas, names, "hut_shadow", 0, 0);
  hut_->mainSprite = spriteOf(*atlas, names, "hut", 0, 0);
  hut_->actionButton = new SampleButton(spriteOf(*atlas, names, "action_button", 22, 22));
  hut_->setProgressShower(new SampleBar(spriteOf(*atlas, names, "bar_back", 42, 24),
                                        spriteOf(*atlas, names, "bar_fill", 42, 24)));
  delete atlas;
  delete names;
  hut_->setCellPosition(kHutCell);
  // The frame's bottom centre stands 30 pixels behind the cell point, so that the
  // drops land in front of the hut.
  Point at = latticePoint(kHutCell);
  // With the cell point at (916, 382) the frame's corner is x = 916 - 80 = 836 and y = 382 - 150 -
  // 30 = 202, so its bottom edge lies at 352.
  hut_->setScreenPosition(Point{at.x - kHutFrame.x / 2, at.y - kHutFrame.y - 30});
  hut_->startAction(kActionProduce1);
  kavrion::log("%s: hut at %d,%d works for %.1f s; water %d,%d %dx%d", kName, at.x, at.y,
               static_cast<double>(kWorkSeconds), kWaterPosition.x, kWaterPosition.y, kWaterArea.x,
               kWaterArea.y);

  video::setFontFolder("localized/fonts");
  video::BitmapFont* font = video::getFont("candarab32");
  if (!font) {
    kavrion::log("%s: the font 'candarab32' did not load", kName);
    return false;
  }
  presenter_ = new SamplePresenter(font);
  // The counts must match the lengths of kSpeakers and kMoods; change them together when adding an
  // entry.
  dialog_.setTables(kSpeakers, 3, kMoods, 3);
  dialog_.setPresenter(presenter_);
  return true;
}

bool StrategyScene::loadTexts() {
  filesystem::File* file = filesystem::open("localized/strings.csv");
  CsvTable table;
  // The table is read in full before the file is closed below; the localization is then filled
  // from the table, not from the file.
  bool read = file && table.loadFromFile(file);
  filesystem::close(file);
  if (!read || !localization::load(table, "EN")) {
    kavrion::log("%s: the text table did not load", kName);
    return false;
  }
  return true;
}

// The order carries a finished action through in one frame: finishing comes before the hut's tick,
// and updateDrops() asks for a drop after it. time_ adds up the frame times and serves only to
// start the dialog.
void StrategyScene::update(float dt) {
  time_ += dt;
  caustics_->update(dt);
  if (hut_->running && hut_->progressAction(kActionProduce1, dt)) {
    hut_->finishAction();
    kavrion::log("%s: action finished; %d pending", kName, hut_->pendingGain.total());
  }
  hut_->update(dt);
  hut_->tick(dt);
  updateDrops(dt);
  // The flag is set before the start, so a dialog that is missing is tried and logged once, not in
  // every frame.
  if (!dialogStarted_ && time_ >= kDialogStart) {
    dialogStarted_ = true;
    dialog_.start(kDialog);
    if (dialog_.line == 0) kavrion::log("%s: the dialog '%s' is missing", kName, kDialog);
  }
  dialog_.update(dt);
}

void StrategyScene::updateDrops(float dt) {
  // Takes at most one drop from the hut per call, so a gain of several kinds is spread over
  // frames. drops_ keeps each drop after landing, until the destructor releases it.
  if (LevelDrop* drop = hut_->spawnNextDrop()) {
    drops_.push_back(drop);
    kavrion::log("%s: drop kind %d amount %d lands at %d,%d", kName, drop->resource.kind,
                 drop->resource.amount,
                 drop->position.x + static_cast<int32_t>(drop->spread * 60.0f),
                 drop->position.y + static_cast<int32_t>(drop->spread * 15.0f));
  }
  // Gain that has not yet become a drop counts as flying; otherwise a pause between two drops
  // could be reported as the landing of all.
  bool flying = !isResourceListEmpty(hut_->pendingGain);
  for (LevelDrop* drop : drops_) {
    drop->update(dt);
    flying = flying || drop->flightTimer > 0.0f;
  }
  // Before the action finishes nothing is pending and no drop exists, so the check for an empty
  // list prevents a report in the first frame. The flag limits it to one report.
  if (!flying && !drops_.empty() && !reportedLanding_) {
    reportedLanding_ = true;
    kavrion::log("%s: %u drops landed", kName, static_cast<uint32_t>(drops_.size()));
  }
}

void StrategyScene::draw(video::IRender2D& renderer) {
  renderer.drawSprite(*pond_);
  caustics_->draw();
  // Later calls paint over earlier ones: the drops cover the hut's three picture layers, and the
  // hut's interface layer covers the drops.
  for (int32_t layer : {kLayerGround, kLayerShadow, kLayerMain}) hut_->drawIfVisible(layer);
  for (LevelDrop* drop : drops_) drop->draw();
  hut_->drawIfVisible(kLayerInterface);
  dialog_.draw();
}

// False as well while there is no presenter, so it can be asked before create() has finished.
bool StrategyScene::dialogDone() const { return presenter_ && presenter_->closed; }

}  // namespace kavrion::game::strategy
