// orvu::CostPanel: the price and income texts of resource lists and their sizes.
#include "orvu/hud/CostPanel.h"

#include "kavrion/video/render2d/FontCache.h"
#include "kavrion/video/render2d/Sprite.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "orvu/frontend/CommonArt.h"
#include "orvu/hud/Hud.h"
#include "orvu/level/Level.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using kavrion::String;

// Turns resource lists into strings of glyphs and amounts and lays them out in text blocks for a
// price and an income. The static text functions only build strings; the setters pass those to a
// block and lay it out at once, and the size functions read the resulting bounds. Sizes therefore
// follow the last setter call. Both list builders add entries through appendEntry and finish with
// endText, which keeps the length limit in one place.
constexpr const char* kFont = "candara55_tooltip";
constexpr int32_t kLinePitch = -8;

const char* separatorOf(bool singleLine) { return singleLine ? " " : "\n"; }

// The entry and its separator join the text only while the text without its
// trailing separator stays within the capacity; false once one did not fit.
bool appendEntry(String& text, const String& entry, const char* separator) {
  // The text already holds its earlier separators, but the new trailing one is not counted because
  // endText removes it. A text of 120 takes an entry of 7, grows to 128 with the separator and
  // ends at 127.
  if (text.length() + entry.length() > CostPanel::kTextCapacity) return false;
  text += entry;
  text += separator;
  return true;
}

void endText(String& text) {
  // Takes off exactly one character, so each separator has to stay one character long. An empty
  // text has no separator to remove.
  if (!text.isEmpty()) text.removeLast();
}

std::unique_ptr<kavrion::video::TextMesh> makeBlock() {
  auto block = std::make_unique<kavrion::video::TextMesh>(kavrion::video::getFont(kFont));
  block->setPitch(0, kLinePitch);
  return block;
}

void setBlockText(kavrion::video::TextMesh& block, const String& text) {
  block.setTextFromString(text);
  // Laid out right away, because widthOf and heightOf read the block's bounds.
  block.layout();
}

}  // namespace

CostPanel::CostPanel()
    : priceText(makeBlock()), arrow(makeCommonSprite(kArrowFrame)), incomeText(makeBlock()) {}

// The arrow is a raw pointer owned by the panel; deleting it when null does nothing.
CostPanel::~CostPanel() { delete arrow; }

bool CostPanel::hasAmount(const act::ResourceList& list) {
  for (const act::Resource& entry : list.entries) {
    if (entry.amount != 0) return true;
  }
  return false;
}

String CostPanel::priceListText(const act::ResourceList& list, int32_t workers, const Level* level,
                                bool singleLine) {
  const char* separator = separatorOf(singleLine);
  String text;
  bool fits = true;
  for (const act::Resource& entry : list.entries) {
    if (!hud::hasResourceGlyph(entry.kind)) continue;
    // Without a level the held amount is set to the price itself, so the comparison below passes
    // and the entry counts as covered.
    const int32_t held = level ? level->stockAmount(entry.kind) : entry.amount;
    fits = appendEntry(text, hud::priceText(entry.kind, entry.amount, held >= entry.amount),
                       separator);
    // The list stops at the first entry that does not fit, even if a later one is shorter. fits
    // stays false, so the workers' entry is not added after a cut list either.
    if (!fits) break;
  }
  // A single worker is not listed. With 3 workers needed and 2 free, the entry is added as not
  // covered.
  if (fits && workers > 1) {
    const int32_t free = level ? level->freeWorkerCount() : workers;
    appendEntry(text, hud::priceText(kFreeWorkersKind, workers, free >= workers), separator);
  }
  endText(text);
  return text;
}

String CostPanel::incomeEntryText(const act::Resource& entry) {
  if (!hud::hasResourceGlyph(entry.kind)) return String();
  // Kinds below 7 show their amount even when it is 1. Kind 8 with amount 1 is the glyph alone,
  // and with amount 3 the glyph comes with its amount.
  if (entry.kind < kFirstOnceKind || entry.amount > 1) return hud::incomeText(entry.kind, entry.amount);
  return String(hud::resourceGlyph(entry.kind).c_str());
}

String CostPanel::incomeListText(const act::ResourceList& list, bool singleLine) {
  const char* separator = separatorOf(singleLine);
  String text;
  for (const act::Resource& entry : list.entries) {
    const String part = incomeEntryText(entry);
    // Skipped before appendEntry, so a kind without a glyph leaves no stray separator.
    if (part.isEmpty()) continue;
    if (!appendEntry(text, part, separator)) break;
  }
  endText(text);
  return text;
}

void CostPanel::setPriceList(const act::ResourceList& list, int32_t workers, const Level* level,
                             bool singleLine) {
  setBlockText(*priceText, priceListText(list, workers, level, singleLine));
}

void CostPanel::setIncomeList(kavrion::video::TextMesh& block, const act::ResourceList& list,
                              bool singleLine) {
  setBlockText(block, incomeListText(list, singleLine));
}

void CostPanel::setIncomeAmount(const act::Resource& entry, kavrion::video::TextMesh& block) {
  setBlockText(block, incomeEntryText(entry));
}

int32_t CostPanel::widthOf(const kavrion::video::TextMesh* block) {
  // Inverted bounds mean there is nothing laid out, so they are caught before a width is taken
  // from them.
  if (!block || block->bounds.right < block->bounds.left) return 0;
  return block->bounds.width();
}

int32_t CostPanel::heightOf(const kavrion::video::TextMesh* block) {
  if (!block || block->bounds.bottom < block->bounds.top) return 0;
  return block->bounds.height();
}

int32_t CostPanel::arrowWidth() const { return arrowShown() ? spriteWidth(arrow) : 0; }
int32_t CostPanel::arrowHeight() const { return arrowShown() ? spriteHeight(arrow) : 0; }

}  // namespace orvu
