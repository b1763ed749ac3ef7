#pragma once
// The game's dialog box: the speaker's portrait with a face for the mood, blinking
// eyes and a talking mouth, a speech box and the line's text revealed at 45 glyphs a
// second. Constructing it registers the game's speaker and mood tables and itself
// with the dialog system. A new speaker fades the box out (a quarter of a second)
// and back in; the same speaker only changes face and text. On the world map (line
// keys starting with "map") speakers alternate sides, the right one mirrored.
//
//   hidden -> fading in (ready at fade 0.5) -> shown -> [new speaker: closing ->
//   laid out -> fading in] ... close(): closing until fade 0 -> hidden
#include <cstdint>

#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"

namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

class DialogSystemPresenter : public kavrion::game::strategy::DialogSystemPresenter {
 public:
  static constexpr int32_t kSpeakerCount = 17;
  static constexpr int32_t kMoodCount = 3;
  static const char* const kSpeakers[kSpeakerCount];
  static const char* const kMoods[kMoodCount];
  static constexpr const char* kAtlas = "interface/dialogs";
  static constexpr uint32_t kPortraitFrame = 171;  // + speaker
  static constexpr uint32_t kBoxFrame = 188;
  static constexpr float kGlyphsPerSecond = 45.0f;
  static constexpr float kReadyFade = 0.5f;

  using Key = kavrion::game::strategy::DialogSystem::Key;

  explicit DialogSystemPresenter(kavrion::game::strategy::DialogSystem& dialogs);
  ~DialogSystemPresenter() override;

  // A speaker or mood outside the tables is the first one; a key is cut to 63
  // characters.
  void showLine(int32_t speaker, int32_t mood, const char* key, const char* text) override;
  void close() override;
  // A line is shown.
  bool isActive() override { return !currentKey.isEmpty(); }
  // No line is shown, or the box has faded in far enough to be read.
  bool isReady() override { return currentKey.isEmpty() || fade >= kReadyFade; }
  void update(float dt) override;
  void draw() override;

  // The prefix of a speaker's animations ("ghost_leader" for the ghost); null
  // outside the table.
  static const char* animationPrefix(int32_t speaker);
  // Speaker x 10 + mood; 0 (no face over the portrait) for the plain mood.
  static uint32_t faceFrame(int32_t speaker, int32_t mood);
  // The share of the line's glyphs shown: all of a line without glyphs, none once
  // the line is gone.
  float revealedFraction() const;

  int32_t speaker = 0;
  int32_t mood = 0;
  Key currentKey;   // empty: no line shown
  Key previousKey;  // the world map reads it
  bool rightSide = false;
  bool mapMode = false;
  float revealTime = 0.0f;
  float revealDuration = 0.0f;
  // All over "interface/dialogs"; null when the atlas is missing.
  kavrion::video::Sprite* portrait = nullptr;
  kavrion::video::Sprite* face = nullptr;
  kavrion::video::Sprite* eyes = nullptr;
  kavrion::video::Sprite* mouth = nullptr;
  kavrion::video::Sprite* box = nullptr;
  kavrion::video::TextMesh* text = nullptr;
  float fade = 0.0f;
  bool closing = true;

 private:
  // Frames, first animations, mirroring and places for the speaker and side;
  // ends the closing.
  void layout();
  void play(kavrion::video::Sprite* sprite, const char* suffix);
};

}  // namespace orvu
