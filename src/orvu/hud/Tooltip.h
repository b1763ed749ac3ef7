#pragma once
// The one framed tooltip box of the game, in levels and on the world map: a
// title over a body text inside a frame of nine pieces of "interface/common"
// (frames 17 to 25, the title separator 26). Callers choose what it shows through
// the show operations, read its size to place it, write its position and lay the
// frame out. A show operation with nothing to show hides it.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::game::strategy {
struct ActionCost;
}
namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

class Tooltip {
 public:
  static constexpr int32_t kMarginX = 8;
  static constexpr int32_t kMarginY = 5;
  static constexpr int32_t kPieces = 9;

  Tooltip();
  ~Tooltip();
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  // The text alone, centred in the frame.
  void setText(const kavrion::String& body);
  // Both or nothing; a text wider than twice the title wraps at twice its width.
  void setTitleAndText(const kavrion::String& heading, const kavrion::String& body);
  // The title; a cost's amounts are later work (the third argument is ignored).
  void showActionCost(const kavrion::String& heading, const kavrion::game::strategy::ActionCost* cost,
                      int32_t ignored = 0);
  // The title over the resources as icon glyph and amount.
  void showTitleWithResource(const kavrion::String& heading,
                             const kavrion::game::strategy::Resource& resource);
  void showTitleWithResourceList(const kavrion::String& heading,
                                 const kavrion::game::strategy::ResourceList& list);
  // The title alone when every amount is 0.
  void showTitleWithPrice(const kavrion::String& heading,
                          const kavrion::game::strategy::ResourceList& prices);
  void hide();

  // At least the corners' size; then the frame is laid out.
  void setSize(int32_t w, int32_t h);
  // Lays the frame out when the position changed.
  void setPosition(int32_t px, int32_t py);
  // Places the frame pieces and the texts at x, y in width x height.
  void layoutFrame();
  void update(float dt);
  void draw();
  bool isShown() const { return titleShown || textShown; }

  kavrion::String title;
  kavrion::String text;
  bool titleShown = false;
  bool textShown = false;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t contentWidth = 0;
  int32_t contentHeight = 0;

 private:
  // Sets the meshes to title and text and lays them out in a box of boxWidth;
  // false when the fonts are missing.
  bool layoutTexts(int32_t boxWidth);
  int32_t titleWidth() const;
  int32_t titleHeight() const;
  int32_t textWidth() const;
  int32_t textHeight() const;
  // The glyph and amount of each resource, one line each.
  static kavrion::String resourceLines(const kavrion::game::strategy::ResourceList& list);

  kavrion::video::Sprite* pieces_[kPieces] = {};  // null without the atlas
  kavrion::video::Sprite* separator_ = nullptr;
  kavrion::video::TextMesh* titleMesh_ = nullptr;
  kavrion::video::TextMesh* textMesh_ = nullptr;
};

}  // namespace orvu
