// orvu::DialogSystemPresenter: the fade machine, the layout per side, the reveal,
// blinking and talking, and the dialog events.
#include "orvu/frontend/DialogSystemPresenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kavrion/core/Log.h"
#include "kavrion/core/Random.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/ViewConversion.h"
#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/IRender2D.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/objects/LevelEvent.h"

namespace orvu {
namespace {

using kavrion::video::Sprite;

// Runs a dialog line through a fade that both delays and hides the change of speaker. showLine and
// close set the state and flag a closing, and update moves the fade down; when it reaches zero
// with a line present, layout swaps portrait, side and places and the fade climbs again. Once the
// fade reaches kReadyFade the reveal clock runs, and it drives both the text's revealed share and
// the talking mouth. An empty currentKey means no line throughout, yet drawing goes on until the
// fade is used up.
constexpr const char* kFont = "candarab32";
constexpr uint32_t kTextColour = 0xFF422002;
constexpr int32_t kTextWidth = 306;
constexpr int32_t kTextHeight = 99;
constexpr int32_t kLinePitch = -3;  // below the font's line height
constexpr int32_t kTextAlignment = kavrion::video::kAlignCentre | kavrion::video::kAlignMiddle;
constexpr const char* kOpenSound = "sound/dialog_open.ogg";
constexpr const char* kCloseSound = "sound/dialog_close.ogg";
constexpr float kCloseSpeed = 2.0f;  // fade per second while closing
// Rolled once per update in which the eyes are idle, not per second: at 60 updates a second that
// is 0.3 a second, a blink about every 3.3 seconds.
constexpr float kBlinkChance = 0.005f;
constexpr uint32_t kMoodNormal = 0;
constexpr int32_t kGhost = 7;
// The highest face frame is 16 * 10 + 2 = 162, below the portraits, which start at 171.
constexpr int32_t kFacesPerSpeaker = 10;
constexpr const char* kTalks[] = {"_talk_a", "_talk_e", "_talk_o"};

// Anchors of the portrait (and its overlays), the box and the text block.
struct Placement {
  kavrion::Point portrait, box, text;
};
constexpr Placement kLevelPlace = {{116, 665}, {174, 690}, {192, 616}};
constexpr Placement kMapLeftPlace = {{116, 565}, {174, 590}, {192, 516}};
// On the map's right the portrait keeps this gap to the view's right edge; box and
// text lie this far left of the portrait.
constexpr int32_t kMapRightGap = 116;
constexpr int32_t kMapRightY = 565;
constexpr int32_t kMapRightBoxShift = 218;
constexpr int32_t kMapRightTextShift = 203;
constexpr int32_t kMapBoxY = 590;
constexpr int32_t kMapTextY = 516;

void setAlpha(Sprite* sprite, float opacity) {
  if (sprite) sprite->setAlpha(opacity);
}
void advance(Sprite* sprite, float dt) {
  if (sprite) sprite->update(dt);
}
void place(Sprite* sprite, const kavrion::Point& at, bool mirrored) {
  if (!sprite) return;
  sprite->positionX = at.x;
  sprite->positionY = at.y;
  sprite->flags = mirrored ? sprite->flags | kavrion::video::kSpriteMirrorX
                           : sprite->flags & ~kavrion::video::kSpriteMirrorX;
}
void drawSprite(kavrion::video::IRender2D& renderer, const Sprite* sprite) {
  if (sprite) renderer.drawSprite(*sprite);
}
bool playing(const Sprite* sprite) { return sprite && sprite->animation; }

// The key, cut to what a line key holds.
void assignKey(DialogSystemPresenter::Key& to, const char* key) {
  // Sized to the key's capacity, so assign gets a terminated string that fits however long the
  // input is. A null key becomes the empty key, which means no line.
  char cut[DialogSystemPresenter::Key::capacity()];
  std::snprintf(cut, sizeof cut, "%s", key ? key : "");
  to.assign(cut);
}

int32_t viewWidth() {
  int32_t width = 0, height = 0;
  kavrion::video::getViewSize(width, height);
  return width;
}

}  // namespace

// The order is the index used for portrait frames, face frames and kGhost, so an entry must not
// move. The portraits take frames 171 to 187 and the box is 188: one more speaker would run into
// the box frame.
const char* const DialogSystemPresenter::kSpeakers[kSpeakerCount] = {
    "leader", "luche_zara", "indi_ana",   "fimi_am",     "podha_lim",    "indus",
    "bandit", "ghost",      "aukele_nui", "kuhana_miru", "makea_tutara", "miru",
    "namaka", "vergi_liy",  "lampman",    "wizard",      "giant"};
const char* const DialogSystemPresenter::kMoods[kMoodCount] = {"normal", "evil", "wonder"};

DialogSystemPresenter::DialogSystemPresenter(kavrion::game::strategy::DialogSystem& dialogs) {
  dialogs.setTables(kSpeakers, kSpeakerCount, kMoods, kMoodCount);
  dialogs.setPresenter(this);
  if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(kAtlas)) {
    portrait = new Sprite(atlas);
    // Each further sprite has its own clone of the atlas, since portrait, face, eyes, mouth and
    // box show different frames at once.
    face = new Sprite(atlas->clone());
    eyes = new Sprite(atlas->clone());
    mouth = new Sprite(atlas->clone());
    box = new Sprite(atlas->clone());
    box->setFrame(kBoxFrame);
  }
  text = new kavrion::video::TextMesh(kavrion::video::getFont(kFont));
  text->setColor(kavrion::video::Color(kTextColour));
  text->setBox(kTextWidth, kTextHeight);
  text->setPitch(0, kLinePitch);
  text->setAlignment(kTextAlignment);
  text->setWordWrap(true);
}

DialogSystemPresenter::~DialogSystemPresenter() {
  delete text;
  delete box;
  delete mouth;
  delete eyes;
  delete face;
  delete portrait;
}

const char* DialogSystemPresenter::animationPrefix(int32_t who) {
  if (who < 0 || who >= kSpeakerCount) return nullptr;
  return who == kGhost ? "ghost_leader" : kSpeakers[who];
}

// Speaker 3 with mood 2 gives 3 * 10 + 2 = 32. Mood 0 and indices outside the tables share frame
// 0.
uint32_t DialogSystemPresenter::faceFrame(int32_t who, int32_t how) {
  if (how <= 0 || how >= kMoodCount || who < 0 || who >= kSpeakerCount) return kMoodNormal;
  return static_cast<uint32_t>(who * kFacesPerSpeaker + how);
}

float DialogSystemPresenter::revealedFraction() const {
  if (currentKey.isEmpty()) return 0.0f;
  if (!(revealDuration > 0.0f)) return 1.0f;  // nothing to reveal: 0 / 0 is no fraction
  // revealTime keeps growing after the last glyph, so the quotient has to be capped: 1 second of a
  // 2 second line is 0.5, 3 seconds is 1.
  return std::clamp(revealTime / revealDuration, 0.0f, 1.0f);
}

void DialogSystemPresenter::showLine(int32_t who, int32_t how, const char* key, const char* line) {
  // Outside the tables the portrait frame would name another speaker or the box.
  if (who < 0 || who >= kSpeakerCount) who = 0;
  if (how < 0 || how >= kMoodCount) how = 0;
  if (text) {
    text->setText(line);
    fitWrappedTextToBox(*text, kLinePitch);  // a line past the box shrinks the text into it
  }
  // Within a conversation a new speaker starts a closing and flips the side, while the same
  // speaker leaves both alone, so the box stays up. Only a line that starts from nothing resets
  // the side and decides mapMode, which later lines then keep whatever their keys are.
  if (!currentKey.isEmpty()) {
    if (who != speaker) {
      closing = true;
      rightSide = !rightSide;
    }
  } else {
    closing = true;
    rightSide = false;
    mapMode = key && std::strncmp(key, "map", 3) == 0;
  }
  speaker = who;
  mood = how;
  if (face) face->setFrame(faceFrame(speaker, mood));
  previousKey = currentKey;
  assignKey(currentKey, key);
  // At zero the text stays unrevealed, as long as it has glyphs, until the fade is ready again.
  revealTime = 0.0f;
  // Needs the text set above, as glyphCount belongs to this line: 90 glyphs take 2 seconds.
  revealDuration = text ? static_cast<float>(text->glyphCount) / kGlyphsPerSecond : 0.0f;
  // While a line is up the fade grows without limit, so after 10 seconds closing from there would
  // take 5. Capped at 0.5 it takes a quarter of a second, and a line by the same speaker still
  // counts as ready.
  fade = std::clamp(fade, 0.0f, kReadyFade);
  // With the fade already at 0, this zero step lays the line out at once instead of waiting for
  // the next frame.
  update(0.0f);
  kavrion::log("%s: %s", "orvu::DialogSystemPresenter::showLine", currentKey.c_str());
  kavrion::sound::play(kOpenSound, 1.0f, 0.0f, 0.0f);
  postLevelEvent(kEventDialog, currentKey.c_str());
}

void DialogSystemPresenter::close() {
  // Closing with no line shown plays no sound and posts no event.
  if (!currentKey.isEmpty()) {
    kavrion::log("%s: %s", "orvu::DialogSystemPresenter::close", currentKey.c_str());
    kavrion::sound::play(kCloseSound, 1.0f, 0.0f, 0.0f);
    postLevelEvent(kEventDialogClose, currentKey.c_str());
  }
  speaker = 0;
  mood = 0;
  // Has to come before the clear, or the key of the line just closed would be lost.
  previousKey = currentKey;
  currentKey.clear();
  rightSide = mapMode = false;
  revealTime = revealDuration = 0.0f;
  fade = std::clamp(fade, 0.0f, kReadyFade);
  closing = true;
  update(0.0f);
}

void DialogSystemPresenter::update(float dt) {
  const bool shown = !currentKey.isEmpty();
  // Hidden and faded out: nothing left to do. The update that takes the fade to zero or below
  // still runs to its end and so sets the alphas to 0.
  if (!shown && fade <= 0.0f) return;
  if (closing) {
    fade -= kCloseSpeed * dt;
    // The new speaker is laid out only while everything is transparent, so the swap and the change
    // of side are not seen. After close() there is no line, and the fade just runs out.
    if (fade <= 0.0f && shown) layout();
  } else if (shown) {
    fade += dt;
  }
  // The mouth is advanced only here, unlike the other sprites, so it holds still during the fades
  // along with the reveal.
  if (fade >= kReadyFade) {
    revealTime += dt;
    advance(mouth, dt);
  }
  // Full opacity comes at fade 0.5. At fade 0.25 the portrait is at 0.5 and the box still at 0; at
  // 0.4375 they are at 0.875 and 0.5.
  const float e = std::clamp(2.0f * fade, 0.0f, 1.0f);
  setAlpha(portrait, e);
  setAlpha(face, e);
  setAlpha(eyes, e);
  setAlpha(mouth, e);
  // The box comes in over the last eighth of a second of the fade-in.
  setAlpha(box, std::clamp((e - 0.75f) * 4.0f, 0.0f, 1.0f));
  advance(portrait, dt);
  advance(face, dt);
  advance(eyes, dt);
  advance(box, dt);
  if (text) text->layout();
  if (eyes && !playing(eyes)) {
    if (kavrion::random::nextFloat() < kBlinkChance && !closing) play(eyes, "_eyes_blink");
  }
  // Random talking clips follow one another until the text is fully revealed; a clip already
  // running is not cut off.
  if (mouth && !playing(mouth) && revealTime < revealDuration && !closing) {
    play(mouth, kTalks[kavrion::random::nextInt(3)]);
  }
}

void DialogSystemPresenter::layout() {
  if (portrait) portrait->setFrame(kPortraitFrame + static_cast<uint32_t>(speaker));
  if (face) face->setFrame(faceFrame(speaker, mood));
  play(eyes, "_eyes_open");
  // A line without glyphs keeps the mouth still.
  if (revealDuration > 0.0f) play(mouth, "_talk_a");
  const bool mirrored = rightSide && mapMode;
  Placement at = mapMode ? kMapLeftPlace : kLevelPlace;
  if (mapMode && rightSide) {
    const kavrion::video::TextureAtlasImage* image = portrait ? portrait->currentImage() : nullptr;
    // In a view 1280 wide with a portrait 200 wide, x is 1280 - 200 - 116 = 964, which puts the
    // box at 746 and the text at 761. Without an image the width counts as 0.
    const int32_t x = viewWidth() - (image ? image->width : 0) - kMapRightGap;
    at = {{x, kMapRightY}, {x - kMapRightBoxShift, kMapBoxY}, {x - kMapRightTextShift, kMapTextY}};
  }
  for (Sprite* sprite : {portrait, face, eyes, mouth}) place(sprite, at.portrait, mirrored);
  place(box, at.box, mirrored);
  if (text) text->setPosition(at.text.x, at.text.y);
  closing = false;
  // Drops whatever the closing step overshot below zero, so the fade-in starts from exactly 0.
  fade = 0.0f;
}

void DialogSystemPresenter::play(Sprite* sprite, const char* suffix) {
  const char* prefix = animationPrefix(speaker);
  if (!sprite || !prefix) return;
  char name[kavrion::video::TextureAtlas::Animation::kNameSize];
  // snprintf returns the length the full name needs, so a name that would be cut is skipped rather
  // than looked up in part.
  if (std::snprintf(name, sizeof name, "%s%s", prefix, suffix) >= static_cast<int>(sizeof name)) {
    return;
  }
  sprite->playAnimation(name, 1.0f, false);
}

void DialogSystemPresenter::draw() {
  if (currentKey.isEmpty() && fade <= 0.0f) return;
  kavrion::video::IRender2D* renderer = kavrion::video::getRenderer();
  if (!renderer) return;
  drawSprite(*renderer, portrait);
  drawSprite(*renderer, face);
  if (fade >= kReadyFade) {
    drawSprite(*renderer, eyes);
    drawSprite(*renderer, mouth);
  }
  drawSprite(*renderer, box);
  // The text takes no alpha from the fade; the revealed share hides it. After close() that share
  // is 0, so the text goes at once while the box still fades.
  if (text) renderer->drawText(*text, revealedFraction());
}

}  // namespace orvu
