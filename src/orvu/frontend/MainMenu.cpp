// orvu::MainMenu: the scheme's parts, the scene and the clouds, the idle
// animations, the button layout and highlights, the account button and the clicks.
#include "orvu/frontend/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kavrion/core/Localization.h"
#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/moregames/MoreGames.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/Image.h"
#include "kavrion/video/Texture.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/GameRequests.h"
#include "orvu/frontend/Logo.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/NewUser.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/frontend/UsersList.h"
#include "orvu/level/Level.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

// kRows of buttons, three idle animations and the two pad shortcuts all meet in these values; the
// rates below are progress per second, so one run of an animation lasts 1 / rate seconds.
constexpr int32_t kClick = kavrion::ui::kEventClick;
constexpr int32_t kHoverState = kavrion::ui::Button::kHover;
constexpr float kPi = 3.1415927f;
// Between these two heights of the sine the blink fades; below the first the second picture is
// gone, above the second it is whole.
constexpr float kBlinkLow = 0.2f;
constexpr float kBlinkHigh = 0.8f;
constexpr float kGlanceGain = 4.0f;
constexpr float kSpearGain = 3.0f;
constexpr float kTimerBase = 4.0f;
constexpr float kTimerSpread = 2.0f;
// A blink takes 0.5 s, a glance 4 s, a spear run 3 s and a blink of Miru's eyes about 1.33 s.
constexpr float kBlinkRate = 2.0f;
constexpr float kGlanceRate = 0.25f;
constexpr float kSpearRate = 1.0f / 3.0f;
constexpr float kMiruRate = 0.75f;
constexpr const char* kGreetingKey = "menu_player_congrat";
constexpr const char* kUserNameToken = "%USER_NAME%";

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

bool isNamed(const kavrion::ui::Widget* widget, const char* name) {
  return widget && widget->name.equals(name);
}

float newTimer() { return kTimerSpread * kavrion::random::nextFloat() + kTimerBase; }

void setOpacity(kavrion::ui::Widget* widget, float value) {
  if (widget) widget->opacity = clamp01(value);
}

// Counts the timer down and, once it has run out, moves the progress on at the
// rate. The fraction the curve takes (0 at rest); true when the run is complete,
// its progress back at 0 and its next timer to be drawn.
bool advanceIdle(float& progress, float& timer, float rate, float dt, float& fraction) {
  // The timer is not rewound here: it stays at or below 0 for the whole run, and that is what
  // keeps the run going from frame to frame. A caller that ignored the true result would see the
  // animation start again on the next frame.
  timer -= dt;
  fraction = 0.0f;
  if (timer > 0.0f) return false;
  progress += dt * rate;
  // Capped so that a long frame can't push the curves past their end: progress 0.9 with dt 0.1 at
  // rate 2 gives 1.1, and the curve gets 1.0, where the sine is back at about 0 and the pictures
  // are at rest.
  fraction = std::min(progress, 1.0f);
  if (progress < 1.0f) return false;
  progress = 0.0f;
  return true;
}

// Read from the context at each use and possibly null, so each caller tests it before asking for a
// screen.
GameRequests* requests() { return frontendContext().requests; }

}  // namespace

// The order matters: the constructor measures the menu's height from row 0 (play) to the last row
// (exit), and layoutButtons places the rows in this order. The bits are distinct and add up to
// kAllButtons.
const MainMenu::ButtonRow MainMenu::kButtons[kRows] = {
    {"btn_play", "btnhl_play", 1},
    {"btn_settings", "btnhl_settings", 2},
    {"btn_achivements", "btnhl_achivements", 4},
    {"btn_autors", "btnhl_autors", 8},
    {"btn_moregames", "btnhl_moregames", 16},
    {"btn_exit", "btnhl_exit", 32},
};

// For p = 0.1 the sine is 0.309, so the second picture stands at (0.309 - 0.2) / 0.6 = 0.18. It is
// whole from about p = 0.3 to 0.7 and gone at both ends, so a run starts and finishes in the
// resting picture. The first picture stays at 0.
EyesPose blinkCurve(float p) {
  const float s = std::sin(p * kPi);
  EyesPose pose;
  if (s < kBlinkLow) {
    pose.second = 0.0f;
  } else if (s < kBlinkHigh) {
    pose.second = (s - kBlinkLow) / (kBlinkHigh - kBlinkLow);
  } else {
    pose.second = 1.0f;
  }
  return pose;
}

EyesPose glanceCurve(float p) {
  EyesPose pose;
  // The gain turns the sine into a short fade with a long hold: the value reaches 1 at s = 0.25,
  // near p = 0.08, and leaves it near p = 0.92. In a glance of 4 s that is about a third of a
  // second for each fade.
  pose.first = clamp01(std::sin(p * kPi) * kGlanceGain);
  return pose;
}

SpearPose spearCurve(float p) {
  // In each branch the three spear opacities add up to 1, a cross-fade between neighbours. At p =
  // 0.05, a is 0.47: picture 0 at 0.06, picture 1 at 0.94. At p = 0.1, a is 0.93: picture 1 at
  // 0.15, picture 2 at 0.85.
  const float a = std::sin(p * kPi) * kSpearGain;
  SpearPose pose;
  pose.face = clamp01(a);
  // At p = 1 the float sine falls a hair below 0; this branch gives the exact resting pose there.
  if (a <= 0.0f) {
    pose.spear0 = 1.0f, pose.spear1 = 0.0f, pose.spear2 = 0.0f;
  } else if (a < 0.5f) {
    pose.spear0 = 1.0f - 2.0f * a, pose.spear1 = 2.0f * a, pose.spear2 = 0.0f;
  } else {
    // The gain lifts a to 3 at the middle of the run; uncapped, picture 2 would get 5 and picture
    // 1 would get -4.
    const float capped = std::min(a, 1.0f);
    pose.spear0 = 0.0f;
    pose.spear2 = 2.0f * capped - 1.0f;
    pose.spear1 = 1.0f - pose.spear2;
  }
  return pose;
}

// The scheme is loaded before any part is looked up, and the scheme's button places are measured
// before layoutButtons moves them. Parts the scheme lacks stay null, which the later steps accept.
MainMenu::MainMenu() : scene(std::make_unique<Level>()) {
  // A sprite is made even without the atlas, because update and draw use the clouds without a null
  // test.
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kCloudsAtlas)) {
    clouds = std::make_unique<kavrion::video::Sprite>(atlas);
  } else {
    clouds = std::make_unique<kavrion::video::Sprite>();
  }
  // Only created here; the first update starts it through playMusic.
  music = kavrion::sound::spawnInstance(kMusic, kavrion::sound::kGroupMusic);
  loadScheme(kScheme);
  auto* logo = new Logo();
  // The parent must take the logo before the creating reference is released, or the release would
  // drop the last one.
  logo->setParent(this);
  logo->release();  // the tree holds it
  // Made before the users list, whose constructor takes it. Neither window is given to the menu's
  // tree, so update, draw and the destructor handle both by hand.
  newUser = new NewUser();
  newUser->startHidden();
  usersList = new UsersList(newUser);
  usersList->startHidden();
  loadScene();
  clouds->scaleX = kCloudsScaleX;
  clouds->scaleY = 1.0f;
  if (kavrion::video::TextureAtlas* atlas = clouds->currentAtlas()) {
    // The drift samples past the picture's right edge; wrapping continues it from the left. The
    // mode belongs to the texture, so it holds for whatever else draws with it.
    if (atlas->texture) atlas->texture->addressU = kavrion::video::kAddressWrap;
  }
  eyes1 = findPart<kavrion::ui::Widget>("eyes1");
  eyes2 = findPart<kavrion::ui::Widget>("eyes2");
  spear0 = findPart<kavrion::ui::Widget>("spear0");
  spear1 = findPart<kavrion::ui::Widget>("spear1");
  spear2 = findPart<kavrion::ui::Widget>("spear2");
  evilFace = findPart<kavrion::ui::Widget>("evil_face");
  miruEyes050 = findPart<kavrion::ui::Widget>("miru_eyes_050");
  miruEyes100 = findPart<kavrion::ui::Widget>("miru_eyes_100");
  // Drawn once for each menu built: the brow is then either there or not for as long as the menu
  // lives.
  showPartAtOnce(findPart<kavrion::ui::Widget>("miru_eyesbrow"),
                 kavrion::random::nextFloat() >= 0.5f);
  startEyes();
  spearTimer = newTimer();
  miruTimer = newTimer();
  updateIdle(0.0f);  // the pictures at rest from the first frame
  for (int32_t row = 0; row < kRows; ++row) {
    highlights_[row] = findPart<kavrion::ui::Widget>(kButtons[row].highlight);
    // The button is taken as the highlight's parent where there is one, and looked up by name only
    // as a fallback, so a highlight and its button normally belong together.
    buttons_[row] = highlights_[row] ? highlights_[row]->getParent() : nullptr;
    if (!buttons_[row]) buttons_[row] = findPart<kavrion::ui::Widget>(kButtons[row].button);
    setOpacity(highlights_[row], 0.0f);
  }
  // Both measures come from the untouched scheme. Without a play or exit button the span stays 0
  // and the shown rows share one place.
  if (buttons_[0]) firstPlace_ = buttons_[0]->getPosition();
  if (buttons_[0] && buttons_[kRows - 1]) span_ = buttons_[kRows - 1]->y - firstPlace_.y;
  layoutButtons(kavrion::moregames::fileExists() ? kAllButtons : kAllButtons & ~kMoreGamesBit);
  accountButton = findPart<kavrion::ui::Widget>("accout_button");
}

// Defined here because the header only forward-declares Level and Sprite, and their unique_ptr
// members need the complete types to delete them. The reset order drops the clouds and the scene
// before the base class takes down the widget tree.
MainMenu::~MainMenu() {
  newUser->release();
  usersList->release();
  if (music) {
    music->playing = 0;
    music->release();
  }
  clouds.reset();
  scene.reset();
}

void MainMenu::loadScene() {
  if (scene->load(kScene)) return;
  // Whatever a failed load left is dropped: the menu shows its buttons over an
  // empty scene.
  kavrion::log("%s: the scene '%s' did not load; the menu shows without it",
               "orvu::MainMenu::loadScene", kScene);
  // A fresh Level rather than null, since update and draw dereference the scene without a test.
  scene = std::make_unique<Level>();
}

bool MainMenu::isNewUserShown() const { return newUser->isVisible(); }

int32_t MainMenu::selectedUser() const { return usersList->selected; }

void MainMenu::playMusic() {
  // Called every frame, so the test on playing keeps the track from restarting each time, and a
  // track that has stopped is started again.
  if (!music || music->playing) return;
  music->volume = 1.0f;
  music->play(true, 0.0f);
}

void MainMenu::showNewUser() {
  // These fields are set before the window is shown because NewUser::onShow reads the index to
  // fetch the name and the flag to choose the heading. With no users list set, OK has no list to
  // close.
  newUser->userIndex = 0;
  newUser->creating = true;
  newUser->usersList = nullptr;
  // It opens with the menu, under the black of the screen change, so the screen's
  // fade-in is its fade; one of its own would leave the menu showing through it.
  newUser->showAtOnce(true);
  kavrion::log("%s: the new-user window opens", "orvu::MainMenu::showNewUser");
}

void MainMenu::startEyes() {
  eyesTimer = newTimer();
  eyesMode = kavrion::random::nextFloat() >= 0.5f ? 1 : 0;
}

void MainMenu::update(float dt, const kavrion::Point& cursor) {
  playMusic();
  // An open users window takes the pointer from everything under it; the
  // new-user window opens over the list, so it goes first.
  kavrion::Point pointer = cursor;
  for (GameWindow* window :
       {static_cast<GameWindow*>(newUser), static_cast<GameWindow*>(usersList)}) {
    // A hidden window gets no update. With both open, the new-user window gets the real cursor,
    // while the list and the menu's buttons get (0, 0).
    if (!window->isVisible()) continue;
    window->update(dt, pointer);
    pointer = {0, 0};
  }
  GameWindow::update(dt, pointer);
  // A click on the account button only leaves this flag. The list opens after the tree has
  // finished its update and gets its own first update on the next frame, so it doesn't meet the
  // click that opened it.
  if (usersListRequested) {
    usersListRequested = false;
    usersList->open();
  }
  updateScene(*scene, dt);
  // One full turn takes about 333 s. Keeping the offset below 1 preserves the precision of the
  // tiny steps, about 0.00005 at 60 frames a second, and taking off a whole width can't be seen on
  // a wrapped texture.
  cloudOffset += kCloudsSpeed * dt;
  while (cloudOffset >= 1.0f) cloudOffset -= 1.0f;
  clouds->textureOffsetU = cloudOffset;
  clouds->textureOffsetV = 0.0f;
  clouds->update(dt);
  updateIdle(dt);
  updateHighlights(dt);
  updateAccountButton();
}

void MainMenu::updateScene(Level& scene, float dt) {
  scene.update(dt, {0, 0});
  scene.updateWorld(dt);
  // Nobody reads the scene's events; a level screen's own queue starts empty.
  levelEvents().clear();
}

void MainMenu::updateIdle(float dt) {
  float p = 0.0f;
  // Kept in a local because startEyes may pick the other mode in the next step; the rate and the
  // curve of one frame must belong to the same animation.
  const bool glance = eyesMode == 1;
  if (advanceIdle(eyesProgress, eyesTimer, glance ? kGlanceRate : kBlinkRate, dt, p)) startEyes();
  const EyesPose eyes = glance ? glanceCurve(p) : blinkCurve(p);
  setOpacity(eyes1, eyes.first);
  setOpacity(eyes2, eyes.second);
  // The fraction is reused for all three animations: advanceIdle overwrites it, so each curve has
  // to be taken before the next call.
  if (advanceIdle(spearProgress, spearTimer, kSpearRate, dt, p)) spearTimer = newTimer();
  const SpearPose spear = spearCurve(p);
  setOpacity(evilFace, spear.face);
  setOpacity(spear0, spear.spear0);
  setOpacity(spear1, spear.spear1);
  setOpacity(spear2, spear.spear2);
  if (advanceIdle(miruProgress, miruTimer, kMiruRate, dt, p)) miruTimer = newTimer();
  const EyesPose miru = blinkCurve(p);
  setOpacity(miruEyes050, miru.first);
  setOpacity(miruEyes100, miru.second);
}

// Places are worked out from the stored scheme values, not from where the buttons stand, so
// repeated calls don't drift. With a span of 300, six rows step by 50 and exit lands at 250; five
// rows step by 60 and exit lands at 240.
void MainMenu::layoutButtons(uint32_t shownBits) {
  int32_t n = 0;
  for (const ButtonRow& row : kButtons) n += (shownBits & row.bit) ? 1 : 0;
  int32_t k = 0;
  for (int32_t row = 0; row < kRows; ++row) {
    kavrion::ui::Widget* part = buttons_[row];
    if (!part) continue;
    const bool shown = (shownBits & kButtons[row].bit) != 0;
    showPartAtOnce(part, shown);
    if (!shown) continue;
    // Multiplying before dividing keeps the rounding from adding up: a span of 100 over 6 rows
    // puts the last at 500 / 6 = 83, not 5 x 16 = 80. The count can't be 0 here, since a shown row
    // has been counted.
    part->setPosition({firstPlace_.x, firstPlace_.y + (k * span_) / n});
    ++k;
  }
}

void MainMenu::pressButton(const char* buttonName) {
  for (kavrion::ui::Widget* part : buttons_) {
    // Going through onEvent gives a pad press the same action and sound as a click.
    if (isNamed(part, buttonName)) onEvent(kClick, part);
  }
}

void MainMenu::updateHighlights(float dt) {
  namespace pad = kavrion::input::gamepad;
  // One shortcut is acted on per frame, and play wins when both are waiting.
  if (pad::hasEvent(kPadPlay)) {
    pad::takeEvent(kPadPlay);
    pressButton("btn_play");
  } else if (pad::hasEvent(kPadExit)) {
    pad::takeEvent(kPadExit);
    pressButton("btn_exit");
  }
  for (int32_t row = 0; row < kRows; ++row) {
    auto* part = dynamic_cast<kavrion::ui::Button*>(buttons_[row]);
    auto* glow = dynamic_cast<kavrion::ui::Image*>(highlights_[row]);
    if (!part || !glow) continue;
    const kavrion::ui::Widget* parent = part->getParent();
    const bool lit = part->enable && (!parent || parent->isEnabledInHierarchy()) &&
                     part->getState() == kHoverState;
    // Opacity moves by 1 per second, so a highlight needs half a second to reach its limit and as
    // long to fade.
    glow->opacity = std::clamp(glow->opacity + (lit ? dt : -dt), 0.0f, kHighlightMax);
  }
}

void MainMenu::updateAccountButton() {
  if (!accountButton) return;
  // While a users window is open the method stops after disabling the button, so a new name
  // appears in the greeting on the first update after the windows have closed.
  const bool enabled = !newUser->isVisible() && !usersList->isVisible();
  accountButton->enable = enabled;
  accountButton->updateState();
  if (!enabled) return;
  ProfileStore& users = profileStore();
  // The count is tested first, so the current user is not asked for when there are no users.
  const bool named = users.userCount() > 0 && users.currentUser().hasName();
  if (!named) {
    if (accountButton->isVisible()) showPartAtOnce(accountButton, false);
    // A name given again greets anew, even the same one.
    greeting.clear();
    return;
  }
  kavrion::String caption(kavrion::localization::getString(kGreetingKey));
  const int32_t at = caption.find(kUserNameToken);
  const kavrion::String name = users.currentUser().utf8Name();
  // A text without the token is used as it is. With it, "Hi, %USER_NAME%!" and the name "Ann" give
  // "Hi, Ann!".
  if (at >= 0) {
    caption.replace(static_cast<uint32_t>(at), static_cast<uint32_t>(std::strlen(kUserNameToken)),
                    name.c_str());
  }
  // The mesh is filled again only when the caption changes. This also skips showing the button,
  // which is why the branch for a nameless user must clear the greeting: otherwise the same name
  // could not bring the button back.
  if (caption.equals(greeting.c_str())) return;
  greeting = caption;
  if (auto* part = dynamic_cast<kavrion::ui::Button*>(accountButton)) {
    if (kavrion::video::TextMesh* text = part->getCaption()) text->setTextFromString(caption);
  }
  showPartAtOnce(accountButton, true);
}

void MainMenu::reportMissingScreen(const char* screen) {
  if (!missingScreens_.firstReport(screen)) return;
  kavrion::log("%s: the program has no %s screen; the button does nothing",
               "orvu::MainMenu::onEvent", screen);
}

void MainMenu::askForExit(kavrion::ui::Widget* sender) {
  MessageBoxW* box = frontendContext().messageBox;
  if (!box) return;
  // The button itself is the listener: on Yes, MessageBoxW reads its name, "btn_exit", and asks
  // the program to quit.
  box->setup(kavrion::localization::getString("wnd_exit_hndl"),
             kavrion::localization::getString("wnd_exit_text"), MessageBoxW::kModeYesNo, sender);
  box->show(kOpenSpeed);
}

bool MainMenu::onEvent(int32_t code, kavrion::ui::Widget* sender) {
  if (code == kClick) {
    if (isNamed(sender, "btn_play")) {
      // A new user sees the intro comics first; without them, the map at once.
      ProfileStore& users = profileStore();
      const bool fresh =
          users.userCount() > 0 && users.currentUser().currentLevel == UserProfile::kNoLevel;
      // The map is the fallback both for a user who has already played and when the comics can't
      // be shown.
      if (fresh && requests() && requests()->playComics(0)) {
        kavrion::log("%s: play: the intro comics", "orvu::MainMenu::onEvent");
      } else {
        kavrion::log("%s: play: to the world map", "orvu::MainMenu::onEvent");
        if (requests()) requests()->showWorldMap();
      }
    } else if (isNamed(sender, "btn_settings")) {
      if (frontendContext().settingsMenu) frontendContext().settingsMenu->open();
    } else if (isNamed(sender, "btn_achivements")) {
      // Reported both when there is no program to ask and when it answers that it has no such
      // screen.
      if (!requests() || !requests()->showAchievementsScreen()) reportMissingScreen("achievements");
    } else if (isNamed(sender, "btn_autors")) {
      if (requests()) requests()->showCredits();
    } else if (isNamed(sender, "btn_moregames")) {
      kavrion::moregames::show();
    } else if (isNamed(sender, "btn_exit")) {
      askForExit(sender);
    } else if (isNamed(sender, "accout_button")) {
      usersListRequested = true;
    }
    playClick();
  }
  // Clicks handled above go on to the base class too, and its answer is the one returned.
  return GameWindow::onEvent(code, sender);
}

void MainMenu::draw() {
  if (kavrion::video::IRender2D* renderer = kavrion::video::getRenderer()) {
    // Scene and clouds are drawn shifted by the camera's origin. The offset goes back to 0 before
    // the menu's tree, or the buttons and windows would be shifted as well.
    const kavrion::Point origin = scene->camera.getViewOrigin();
    renderer->setOffset(origin.x, origin.y);
    scene->draw(kScenePasses);
    renderer->drawSprite(*clouds);
    renderer->setOffset(0, 0);
  }
  GameWindow::draw();
  // The new-user window can open over the list, so it is drawn last.
  usersList->draw();
  newUser->draw();
}

}  // namespace orvu
