#pragma once
// The price line, the arrow and the income line that the tooltip and the offer
// bubble share: resource lists as glyphs and amounts in the price and income
// colours of the interface fonts.
#include <cstdint>
#include <memory>

#include "kavrion/core/String.h"
#include "kavrion/game/strategy/ResourceList.h"

namespace kavrion::video {
class Sprite;
class TextMesh;
}  // namespace kavrion::video

namespace orvu {

class Level;

class CostPanel {
 public:
  // A price or income text never grows beyond this; a longer list ends at its
  // last whole entry that fits.
  static constexpr uint32_t kTextCapacity = 127;
  static constexpr uint32_t kArrowFrame = 27;  // of "interface/common"
  static constexpr int32_t kFreeWorkersKind = 6;
  // From this kind on a single one shows as its glyph alone (boosters, artefacts).
  static constexpr int32_t kFirstOnceKind = 7;

  CostPanel();
  virtual ~CostPanel();
  CostPanel(const CostPanel&) = delete;
  CostPanel& operator=(const CostPanel&) = delete;

  // Each entry in green when the level's stock covers it, else in red; everything
  // covered without a level. More than one worker adds the workers' entry, red
  // when the level has fewer free.
  void setPriceList(const kavrion::game::strategy::ResourceList& list, int32_t workers,
                    const Level* level, bool singleLine);
  static void setIncomeList(kavrion::video::TextMesh& block,
                            const kavrion::game::strategy::ResourceList& list, bool singleLine);
  static void setIncomeAmount(const kavrion::game::strategy::Resource& entry,
                              kavrion::video::TextMesh& block);

  // The texts the setters lay out.
  static kavrion::String priceListText(const kavrion::game::strategy::ResourceList& list,
                                       int32_t workers, const Level* level, bool singleLine);
  static kavrion::String incomeListText(const kavrion::game::strategy::ResourceList& list,
                                        bool singleLine);
  static kavrion::String incomeEntryText(const kavrion::game::strategy::Resource& entry);

  // Some entry has a non-zero amount.
  static bool hasAmount(const kavrion::game::strategy::ResourceList& list);
  // A laid-out text's size; 0 for an empty one.
  static int32_t widthOf(const kavrion::video::TextMesh* block);
  static int32_t heightOf(const kavrion::video::TextMesh* block);
  int32_t priceWidth() const { return priceShown ? widthOf(priceText.get()) : 0; }
  int32_t priceHeight() const { return priceShown ? heightOf(priceText.get()) : 0; }
  int32_t incomeWidth() const { return incomeShown ? widthOf(incomeText.get()) : 0; }
  int32_t incomeHeight() const { return incomeShown ? heightOf(incomeText.get()) : 0; }
  // The arrow stands between a price and an income only.
  bool arrowShown() const { return priceShown && incomeShown; }
  int32_t arrowWidth() const;
  int32_t arrowHeight() const;

  std::unique_ptr<kavrion::video::TextMesh> priceText;
  kavrion::video::Sprite* arrow = nullptr;  // null without the atlas
  std::unique_ptr<kavrion::video::TextMesh> incomeText;
  bool priceShown = false;
  bool incomeShown = false;
};

}  // namespace orvu
