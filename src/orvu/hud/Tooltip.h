#pragma once
// The one framed tooltip box of the game, in levels and on the world map: a
// title over a cost row (price, arrow, income) or a body text inside a frame of
// nine pieces of "interface/common" (frames 17 to 25, the title separator 26).
// Callers choose what it shows through the show operations, read its size to
// place it, write its position and lay the frame out. A show operation with
// nothing to show hides it.
#include <cstdint>

#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ResourceList.h"
#include "orvu/hud/CostPanel.h"

namespace kavrion::game::strategy {
struct ActionCost;
}

namespace orvu {

class Tooltip : public CostPanel {
 public:
  static constexpr int32_t kMarginX = 8;
  static constexpr int32_t kMarginY = 5;
  static constexpr int32_t kPieces = 9;
  static constexpr uint32_t kFirstPieceFrame = 17;
  static constexpr uint32_t kSeparatorFrame = 26;
  // A title or a lone text wider than this wraps into lines no wider, a longer word
  // broken.
  static constexpr int32_t kReadableWidth = 640;

  Tooltip();
  ~Tooltip() override;

  // The show operations are virtual for the callers' tests, which record them.
  // The title over the cost's price and yield; the title alone for no cost.
  virtual void showActionCost(const kavrion::String& heading,
                              const kavrion::game::strategy::ActionCost* cost);
  // Both or nothing; a text wider than twice the title wraps at twice its width.
  virtual void setTitleAndText(const kavrion::String& heading, const kavrion::String& body);
  // The text alone, centred in the frame.
  virtual void setText(const kavrion::String& body);
  // The subtitle in the price line between them; title and text or nothing.
  void setTitleSubtitleAndText(const kavrion::String& heading, const kavrion::String& subtitle,
                               const kavrion::String& body);
  virtual void showTitleWithResource(const kavrion::String& heading,
                                     const kavrion::game::strategy::Resource& entry);
  virtual void showTitleWithIncome(const kavrion::String& heading,
                                   const kavrion::game::strategy::ResourceList& list);
  // The title alone as a text when every amount is 0.
  virtual void showTitleWithPrice(const kavrion::String& heading,
                                  const kavrion::game::strategy::ResourceList& prices);
  virtual void hide();

  // At least the corners' size; then the frame is laid out.
  void setSize(int32_t w, int32_t h);
  // Lays the frame out when the position changed.
  void setPosition(int32_t px, int32_t py);
  // Places the frame pieces and the texts at x, y in width x height.
  void layoutFrame();
  void update(float dt);
  void draw();
  bool isShown() const { return titleShown || textShown; }

  // Where a box of size on an axis of the view starts when it should start at p:
  // inside the view, at 0 when it is larger than the view.
  static int32_t clampIntoView(int32_t p, int32_t size, int32_t view);

  kavrion::String title;
  kavrion::String text;
  bool titleShown = false;
  bool textShown = false;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;

  kavrion::video::Sprite* pieces[kPieces] = {};  // null without the atlas
  kavrion::video::Sprite* separator = nullptr;
  kavrion::video::TextMesh* titleMesh = nullptr;
  kavrion::video::TextMesh* textMesh = nullptr;

 private:
  // The title's mesh laid out unlimited; the body laid out in a box of boxWidth.
  void layoutTitle();
  void layoutBody(int32_t boxWidth);
  int32_t titleWidth() const;
  int32_t titleHeight() const;
  int32_t textWidth() const;
  int32_t textHeight() const;
  // Hides what a show operation does not use.
  void showOnly(bool price, bool income, bool body);

  // The balanced box last found for a wrapped text: the hover tooltip shows its
  // texts again every frame, and the search takes a dozen layouts.
  struct BalancedWrap {
    kavrion::String text;
    int32_t width = 0;
  };
  // Wraps the mesh's text (the memo's when it is the same) at the readable width,
  // then in the narrowest box that keeps as many lines.
  static void wrapBalanced(kavrion::video::TextMesh& mesh, const kavrion::String& text,
                           BalancedWrap& memo);
  BalancedWrap titleWrap_;
  BalancedWrap textWrap_;
};

}  // namespace orvu
