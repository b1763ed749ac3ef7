// The object classes' shared makers: sprites of an atlas path, frames, artefacts and flags.
#include "orvu/objects/ObjectSprites.h"

#include <string>

#include "kavrion/video/render2d/BlendMode.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextureAtlas.h"
#include "orvu/data/ObjectTypes.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/ProfileStore.h"
#include "orvu/data/UserProfile.h"
#include "orvu/objects/GameLevelObject.h"

namespace orvu {

using kavrion::video::Sprite;

// Builds the sprites of level objects from atlas paths and answers two small questions about
// artefacts and text flags. A path loses its trailing ".tai" before loading, so "tree.tai" loads
// "tree", and a null or empty path yields no sprite. makeObjectSprites stores three such results
// in the object, any of which may be null, and showObjectFrame therefore skips the absent ones.
Sprite* makeObjectSprite(const char* path, bool shadow) {
  if (!path || !path[0]) return nullptr;
  // Table paths end in ".tai"; the loader takes the name without it.
  std::string name = path;
  const size_t dot = name.rfind(".tai");
  // The length test cuts the ending only at the very end: "a.tai.b" stays whole.
  if (dot != std::string::npos && dot + 4 == name.size()) name.resize(dot);
  auto* sprite = new Sprite(kavrion::video::TextureAtlas::load(name.c_str()));
  if (shadow) sprite->blendMode = kavrion::video::kBlendModeMultiply;
  return sprite;
}

Sprite* makeUnitSprite(const std::vector<std::string>& atlasNames, bool shadow) {
  std::vector<kavrion::video::TextureAtlas*> atlases;
  for (const std::string& name : atlasNames) {
    // A name that fails to load is left out, and the later atlases move up in the list.
    if (kavrion::video::TextureAtlas* atlas = kavrion::video::TextureAtlas::load(name.c_str())) {
      atlases.push_back(atlas);
    }
  }
  Sprite* sprite = atlases.empty() ? new Sprite()
                                   : Sprite::fromAtlases(atlases.data(), uint32_t(atlases.size()));
  if (shadow) sprite->blendMode = kavrion::video::kBlendModeMultiply;
  return sprite;
}

void makeObjectSprites(GameLevelObject& object, const char* main, const char* shadow,
                       const char* ground) {
  // The object owns its three sprites, so pointers to the old ones are dead after this call.
  delete object.mainSprite;
  delete object.shadowSprite;
  delete object.groundSprite;
  object.mainSprite = makeObjectSprite(main);
  object.shadowSprite = makeObjectSprite(shadow, true);
  object.groundSprite = makeObjectSprite(ground);
}

void showObjectFrame(GameLevelObject& object, const ObjectFrame& frame, uint32_t step) {
  if (object.mainSprite) object.mainSprite->setFrame(frame.spriteFrame + step);
  if (object.shadowSprite) object.shadowSprite->setFrame(frame.shadowFrame + step);
  if (object.groundSprite) object.groundSprite->setFrame(frame.groundFrame + step);
}

bool isArtefactEquipped(int32_t artefact) {
  ProfileStore& users = profileStore();
  const int32_t index = users.currentUserIndex();
  // The index is checked before currentUser is asked for.
  if (index < 0 || index >= users.userCount()) return false;  // no user yet: no artefacts
  const UserProfile& user = users.currentUser();
  // Artefacts 4 to 7 share slot 1, so at most one of them is equipped: 6 counts only while slot 1
  // holds exactly 6.
  const int32_t slot = artefact / 4;
  return slot >= 0 && slot < UserProfile::kSlotCount && user.equipped[slot] == artefact;
}

bool startsTrue(const char* text) {
  // Null and empty text both give a zero character, which reads as false.
  const char c = text ? text[0] : 0;
  return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

}  // namespace orvu
