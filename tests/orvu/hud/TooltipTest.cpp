// The cost panel's price and income texts over a level's stock and workers, and
// the tooltip's sizes and frame layout per show operation, over fonts whose
// glyphs are 10 pixels wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kavrion/game/strategy/ActionCost.h"
#include "orvu/hud/CostPanel.h"
#include "orvu/hud/Tooltip.h"
#include "orvu/level/Level.h"
#include "orvu/level/LevelContext.h"
#include "orvu/objects/LevelUnit.h"
#include "support/UiFixture.h"

namespace orvu {
namespace {

namespace act = kavrion::game::strategy;
using act::ResourceList;

// Gives the cost panel and the tooltip one known level: 1000 wood, nothing else stocked by the
// test, and two free workers. Prices are coloured against these numbers.
class CostTest : public kavrion::ui::test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    LevelWorker::resetLooks();
    putFont("fonts/candarab40_tooltip", 95);
    putFont("fonts/candara55_tooltip", 95);
    kavrion::video::setFontFolder("fonts");
    putStripAtlas("interface/common", 28, 8);
    // The separator comes from the text table, so 1200 reads "1.200" here. It takes one glyph and
    // counts in each width below.
    ASSERT_TRUE(loadTexts("LANG_ID;EN\nnumbers_magnitude_separator;.\n"));
    level.stock[1] = 1000;  // wood
    // The parked worker is in the level but doesn't count as free, which lets a crew of three fail
    // where a crew of two is covered.
    for (bool parked : {false, false, true}) {
      auto* worker = new LevelWorker(0);
      worker->state = parked ? kWorkerParked : kWorkerIdle;
      level.workers.push_back(worker);
    }
    levelContext().level = &level;
  }
  void TearDown() override {
    // The context points at a member of the fixture, so it is cleared before that member goes.
    levelContext().level = nullptr;
    UiFixture::TearDown();
  }
  Level level;  // two free workers of three
};

TEST_F(CostTest, PriceTexts) {
  struct Case {
    ResourceList list;
    int32_t workers;
    bool withLevel;
    bool singleLine;
    std::string text;
  };
  // An entry is a letter counted from A by kind, a colour code, the amount and a closing ^C. The
  // code is ^910 where the level lacks the amount and ^151 where it is covered, so "B^15110^C" is
  // 10 wood in stock. Exactly 1000 of 1000 is covered. A crew is listed under G from two workers
  // up, against the free ones; one or none adds nothing.
  const Case cases[] = {
      {{{1, 1200}}, 1, true, true, "B^910" "1" "." "200^C"},  // 1000 in stock
      {{{1, 1000}}, 1, true, true, "B^1511.000^C"},
      {{{1, 1200}}, 1, false, true, "B^1511.200^C"},  // without a level all is covered
      {{{2, 5}}, 1, true, true, "C^9105^C"},           // none of it in stock
      {{{1, 10}, {2, 5}}, 1, true, false, "B^15110^C\nC^9105^C"},
      {{{1, 10}}, 3, true, true, "B^15110^C G^9103^C"},  // 2 free of 3 needed
      {{{1, 10}}, 2, true, true, "B^15110^C G^1512^C"},
      {{}, 3, false, true, "G^1513^C"},
      {{{1, 10}}, 0, true, true, "B^15110^C"},
      {{{-1, 10}, {300, 10}}, 1, true, true, ""},  // kinds without a glyph
  };
  for (const Case& c : cases) {
    // The singleLine flag decides what stands between entries, a space or a line break. Kinds
    // without a glyph leave neither an entry nor a separator, which is why the last case is empty.
    EXPECT_EQ(CostPanel::priceListText(c.list, c.workers, c.withLevel ? &level : nullptr,
                                       c.singleLine)
                  .c_str(),
              c.text)
        << c.text;
  }
}

TEST_F(CostTest, IncomeTexts) {
  struct Case {
    ResourceList list;
    bool singleLine;
    std::string text;
  };
  // Gains have one colour code, ^960, as there is no stock to compare with. Kinds 7, 8 and 16 drop
  // the amount when it is one, while wood and kind 6 still print their 1.
  const Case cases[] = {
      {{{1, 1}}, true, "B^9601^C"},
      {{{7, 1}}, true, "H"},  // a booster: its glyph alone
      {{{7, 2}}, true, "H^9602^C"},
      {{{16, 1}, {0, 25}}, true, "Q A^96025^C"},
      {{{16, 1}, {0, 2500}}, false, "Q\nA^9602.500^C"},
      {{{6, 1}}, true, "G^9601^C"},
      {{}, true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CostPanel::incomeListText(c.list, c.singleLine).c_str(), c.text) << c.text;
  }
  // A single entry follows the same rule as an entry of a list.
  EXPECT_EQ(CostPanel::incomeEntryText({1, 1}).c_str(), std::string("B^9601^C"));
  EXPECT_EQ(CostPanel::incomeEntryText({8, 1}).c_str(), std::string("I"));
}

TEST_F(CostTest, LongListsEndAtTheLastWholeEntryThatFits) {
  // Each entry "X^151100.000^C" is 14 characters and a separator: eight fit in 127.
  ResourceList list;
  // Eight entries and seven separators make 119 characters, and a ninth would need 15 more. The
  // crew entry for five workers is 8 characters and a separator, which gives 128, one above the
  // capacity of 127.
  for (int32_t kind = 0; kind < 20; ++kind) list.entries.push_back({kind, 100000});
  for (bool singleLine : {true, false}) {
    // Without a level each amount counts as covered, so the price entries have one colour and one
    // length.
    const kavrion::String price = CostPanel::priceListText(list, 5, nullptr, singleLine);
    EXPECT_EQ(price.length(), 8u * 14u + 7u);
    EXPECT_LE(price.length(), CostPanel::kTextCapacity);
    // Kinds count from zero, so the eighth entry is kind 7, letter H. Ending in its ^C shows that
    // no entry was cut in the middle, which would leave a colour open.
    EXPECT_EQ(std::string(price.c_str()).substr(price.length() - 14), "H^151100.000^C")
        << "whole entries only; the workers' entry does not fit either";
    const kavrion::String income = CostPanel::incomeListText(list, singleLine);
    EXPECT_EQ(income.length(), 8u * 14u + 7u);
    EXPECT_EQ(std::string(income.c_str()).substr(income.length() - 14), "H^960100.000^C");
  }
}

// Glyph widths: 10 pixels each; the tooltip's title and text add 1 between glyphs.
int32_t widthOf(const kavrion::video::TextMesh* mesh) { return CostPanel::widthOf(mesh); }
int32_t heightOf(const kavrion::video::TextMesh* mesh) { return CostPanel::heightOf(mesh); }

TEST_F(CostTest, ActionCostSizesAndRow) {
  Tooltip tooltip;
  // One worker adds nothing to the price, so the price is wood alone and the drop makes the income
  // side.
  act::ActionCost cost;
  cost.workers = 1;
  cost.cost = {{1, 1200}};
  cost.drop = {{7, 1}};
  tooltip.showActionCost("Wall", &cost);
  ASSERT_TRUE(tooltip.titleShown && tooltip.priceShown && tooltip.incomeShown);
  EXPECT_FALSE(tooltip.textShown);
  EXPECT_EQ(tooltip.priceText->text[0], u'B');
  const int32_t title = widthOf(tooltip.titleMesh), price = widthOf(tooltip.priceText.get());
  const int32_t income = widthOf(tooltip.incomeText.get());
  EXPECT_EQ(title, 4 * 10 + 3);
  EXPECT_EQ(price, 6 * 10) << "B1.200";
  EXPECT_EQ(income, 10) << "the booster's glyph";
  // The row is 60 + 16 + 10 = 86 and wider than the title's 43, so it sets the frame's width: 86 +
  // 16 = 102. The height is 20 for the title, 20 for the row and 10 of margins.
  const int32_t row = price + 8 + 8 + income;  // the arrow of 8 with 4 on each side
  EXPECT_EQ(tooltip.width, row + 16);
  EXPECT_EQ(tooltip.height, heightOf(tooltip.titleMesh) + 20 + 10);
  tooltip.setPosition(100, 50);
  // The row starts at 108, the arrow stands at 172 and the income at 184. The title is centred in
  // the same inner width: 108 + (86 - 43) / 2 = 129.
  const int32_t rowLeft = 100 + (tooltip.width - row) / 2;
  EXPECT_EQ(tooltip.priceText->positionX, rowLeft);
  EXPECT_EQ(tooltip.arrow->positionX, rowLeft + price + 4);
  EXPECT_EQ(tooltip.incomeText->positionX, rowLeft + price + 4 + 8 + 4);
  EXPECT_EQ(tooltip.priceText->positionY, 50 + 5 + heightOf(tooltip.titleMesh));
  EXPECT_EQ(tooltip.arrow->positionY, 50 + 5 + heightOf(tooltip.titleMesh) + (20 - 8) / 2)
      << "centred in the row's height";
  EXPECT_EQ(tooltip.titleMesh->positionX, 100 + 8 + (tooltip.width - 16 - title) / 2);
  EXPECT_EQ(tooltip.titleMesh->positionY, 55);
  EXPECT_EQ(tooltip.separator->positionY, 50 + heightOf(tooltip.titleMesh) + 2);
  // The separator is an image 8 wide stretched over the whole frame, 102 / 8 = 12.75 times,
  // margins included.
  EXPECT_FLOAT_EQ(tooltip.separator->scaleX, static_cast<float>(tooltip.width) / 8.0f);

  renderer().draws.clear();
  tooltip.draw();
  std::vector<std::string> calls;
  for (const auto& draw : renderer().draws) calls.push_back(draw.call);
  // The nine frame pieces come first so that the texts lie on top of them.
  EXPECT_EQ(calls, (std::vector<std::string>{"sprite", "sprite", "sprite", "sprite", "sprite",
                                             "sprite", "sprite", "sprite", "sprite", "text",
                                             "sprite", "text", "sprite", "text"}))
      << "frame, title, separator, price, arrow, income";
  const auto sprites = renderer().of("sprite");
  EXPECT_EQ(sprites[6].frame, 25u) << "the bottom row right to left";
  EXPECT_EQ(sprites[8].frame, 23u);
}

TEST_F(CostTest, ShowOperationsAndTheirSizes) {
  // One tooltip runs through all the cases in turn, so each operation must also switch off the
  // parts that the one before it had shown.
  Tooltip tooltip;
  struct Case {
    const char* what;
    std::function<void()> show;
    bool title, price, income, text;
  };
  act::ActionCost free;  // one worker, nothing to pay or gain
  act::ActionCost crew;
  crew.workers = 3;
  // Some pairs differ on purpose. An amount of zero is still shown as a resource but hides the
  // income row. A price of nothing turns the title into the lone text. A subtitle is carried by
  // the price text, and without a text below it the whole tooltip stays hidden.
  const Case cases[] = {
      {"cost of nothing: the title alone", [&] { tooltip.showActionCost("Chop", &free); }, true,
       false, false, false},
      {"no cost record: the title", [&] { tooltip.showActionCost("Chop", nullptr); }, true, false,
       false, false},
      {"a crew to pay", [&] { tooltip.showActionCost("Dig", &crew); }, true, true, false, false},
      {"empty title, no cost: hidden", [&] { tooltip.showActionCost("", nullptr); }, false, false,
       false, false},
      {"resource", [&] { tooltip.showTitleWithResource("Lake", {0, 0}); }, true, false, true,
       false},
      {"income", [&] { tooltip.showTitleWithIncome("Grove", {{1, 4}}); }, true, false, true, false},
      {"income of nothing", [&] { tooltip.showTitleWithIncome("Grove", {{1, 0}}); }, true, false,
       false, false},
      {"price", [&] { tooltip.showTitleWithPrice("Trade", {{2, 3}}); }, true, true, false, false},
      {"price of nothing: the text", [&] { tooltip.showTitleWithPrice("Free", {{2, 0}}); }, false,
       false, false, true},
      {"subtitle", [&] { tooltip.setTitleSubtitleAndText("Map", "Level 3", "Go"); }, true, true,
       false, true},
      {"subtitle without text", [&] { tooltip.setTitleSubtitleAndText("Map", "Level 3", ""); },
       false, false, false, false},
  };
  for (const Case& c : cases) {
    c.show();
    EXPECT_EQ(tooltip.titleShown, c.title) << c.what;
    EXPECT_EQ(tooltip.priceShown, c.price) << c.what;
    EXPECT_EQ(tooltip.incomeShown, c.income) << c.what;
    EXPECT_EQ(tooltip.textShown, c.text) << c.what;
    // A hidden tooltip has no size worth checking, so its measures are not looked at.
    if (!tooltip.isShown()) continue;
    const int32_t title = tooltip.titleShown ? widthOf(tooltip.titleMesh) : 0;
    const int32_t titleHeight = tooltip.titleShown ? heightOf(tooltip.titleMesh) : 0;
    const int32_t price = tooltip.priceShown ? widthOf(tooltip.priceText.get()) : 0;
    const int32_t priceHeight = tooltip.priceShown ? heightOf(tooltip.priceText.get()) : 0;
    const int32_t income = tooltip.incomeShown ? widthOf(tooltip.incomeText.get()) : 0;
    const int32_t incomeHeight = tooltip.incomeShown ? heightOf(tooltip.incomeText.get()) : 0;
    const int32_t text = tooltip.textShown ? widthOf(tooltip.textMesh) : 0;
    const int32_t textHeight = tooltip.textShown ? heightOf(tooltip.textMesh) : 0;
    // Parts stand one above the other, so the widest sets the width, with 8 on either side. The
    // price and the income share a row and count once in the height, by the taller of the two. No
    // case here shows both, so their widths are not added.
    EXPECT_EQ(tooltip.width, std::max({title, price, income, text}) + 16) << c.what;
    EXPECT_EQ(tooltip.height, titleHeight + std::max(priceHeight, incomeHeight) + textHeight + 10)
        << c.what;
  }
  tooltip.showActionCost("Dig", &crew);
  EXPECT_EQ(tooltip.priceText->text[0], u'G');
  // Colour codes take no room: the text holds eight characters, of which only the two glyphs have
  // a width.
  EXPECT_EQ(widthOf(tooltip.priceText.get()), 20) << "G3, red: two of three free";
}

TEST_F(CostTest, TextLayouts) {
  Tooltip tooltip;
  tooltip.setText("Harbour");
  EXPECT_FALSE(tooltip.titleShown);
  EXPECT_EQ(widthOf(tooltip.textMesh), 7 * 10 + 6);
  EXPECT_EQ(tooltip.width, 76 + 16);
  EXPECT_EQ(tooltip.height, 20 + 10);
  tooltip.setPosition(100, 200);
  // The box is two pixels wider than the text of 76, so the centred glyphs begin a little inside
  // it. The checks add bounds.left and bounds.top to find where the glyphs really are.
  EXPECT_EQ(tooltip.textMesh->boxWidth, 78);
  EXPECT_EQ(tooltip.textMesh->positionX + tooltip.textMesh->bounds.left, 108)
      << "the glyphs centred: the margins on both sides";
  EXPECT_EQ(tooltip.textMesh->positionY + tooltip.textMesh->bounds.top, 205);
  renderer().draws.clear();
  tooltip.draw();
  EXPECT_EQ(renderer().of("sprite").size(), 9u) << "the frame alone, no separator";
  EXPECT_EQ(renderer().of("text").size(), 1u);

  // This operation needs both parts: with either one empty nothing is shown, not even the other.
  tooltip.setTitleAndText("Hut", "");
  EXPECT_FALSE(tooltip.isShown());
  tooltip.setTitleAndText("", "A roof");
  EXPECT_FALSE(tooltip.isShown());
  tooltip.setTitleAndText("Hut", "Roofs");
  EXPECT_EQ(widthOf(tooltip.textMesh), 5 * 10 + 4) << "narrower than twice the title: one line";
  EXPECT_EQ(heightOf(tooltip.textMesh), 20);
  tooltip.setTitleAndText("Hut", "A roof over the heads of the crew");
  // The title is 32 wide, so the text may take 64. "Roofs" with its 54 stays on one line, and the
  // longer sentence has to wrap.
  const int32_t title = 3 * 10 + 2;
  EXPECT_LE(widthOf(tooltip.textMesh), 2 * title) << "wrapped at twice the title's width";
  EXPECT_GT(heightOf(tooltip.textMesh), 20);
  EXPECT_EQ(tooltip.width, std::max(title, widthOf(tooltip.textMesh)) + 16);
  EXPECT_EQ(tooltip.height, heightOf(tooltip.titleMesh) + heightOf(tooltip.textMesh) + 10);
  tooltip.setPosition(10, 20);
  EXPECT_EQ(tooltip.textMesh->positionX, 10 + 8);
  EXPECT_EQ(tooltip.textMesh->positionY, 20 + 5 + heightOf(tooltip.titleMesh));
  renderer().draws.clear();
  tooltip.draw();
  ASSERT_EQ(renderer().of("text").size(), 2u) << "title, then text";

  tooltip.setTitleSubtitleAndText("Map", "A long subtitle here", "Go");
  // Under a subtitle the text's box takes the subtitle's width, although the text itself is just
  // 21 wide.
  EXPECT_EQ(widthOf(tooltip.textMesh), 2 * 10 + 1);
  EXPECT_EQ(tooltip.textMesh->boxWidth, widthOf(tooltip.priceText.get()))
      << "as wide as the subtitle";
  tooltip.hide();
  renderer().draws.clear();
  tooltip.draw();
  EXPECT_TRUE(renderer().draws.empty());
}

// Titles and lone texts of many words wrap at the readable width; a title's lines
// are centred on the frame's middle, over the price row as before.
TEST_F(CostTest, LongTitlesAndTextsWrapAtTheReadableWidth) {
  std::string sentence;
  for (int i = 0; i < 20; ++i) sentence += i % 2 ? "long " : "words ";  // 110 glyphs
  const kavrion::String words(sentence.c_str());
  Tooltip tooltip;
  act::ActionCost pay;
  pay.cost = {{1, 5}};
  tooltip.showActionCost(words, &pay);
  const int32_t title = widthOf(tooltip.titleMesh);
  EXPECT_LE(title, Tooltip::kReadableWidth);
  // More than half of the readable width shows that the lines are filled and not broken after a
  // few words.
  EXPECT_GT(title, Tooltip::kReadableWidth / 2);
  EXPECT_FLOAT_EQ(tooltip.titleMesh->scale, 1.0f) << "wrapped, not shrunk";
  EXPECT_EQ(heightOf(tooltip.titleMesh), 20 + 17) << "two lines, the font's pitch between";
  EXPECT_EQ(tooltip.width, title + 16);
  EXPECT_EQ(tooltip.height,
            heightOf(tooltip.titleMesh) + heightOf(tooltip.priceText.get()) + 10);
  tooltip.setPosition(100, 50);
  // A centred title in a wide box has its glyphs away from the mesh's position, so its left bound
  // is added before comparing with the margin.
  EXPECT_EQ(tooltip.titleMesh->positionX + tooltip.titleMesh->bounds.left, 108)
      << "the widest line at the margin";
  EXPECT_GE(tooltip.priceText->positionY, 50 + 5 + heightOf(tooltip.titleMesh))
      << "the price row under both lines";

  // 69 glyphs, a few past the width: two lines of about one length, not a word alone.
  tooltip.showActionCost("A bandit stands by the road. Pay him and he goes away for good, now.",
                         &pay);
  // On one line this title would be 69 * 10 + 68 = 758 wide. Even halves are about 379 each, so
  // the bounds of 345 and 400 leave room only for the break near the middle.
  EXPECT_EQ(heightOf(tooltip.titleMesh), 20 + 17);
  EXPECT_LE(widthOf(tooltip.titleMesh), 400) << "balanced lines";
  EXPECT_GE(widthOf(tooltip.titleMesh), 345);
  const int32_t balanced = widthOf(tooltip.titleMesh), frame = tooltip.width;
  // Another title is shown in between, so the mesh has been laid out differently when the first
  // one returns. The same width again means that the balancing doesn't build on what an earlier
  // layout left behind.
  tooltip.showActionCost(words, &pay);
  tooltip.showActionCost("A bandit stands by the road. Pay him and he goes away for good, now.",
                         &pay);
  EXPECT_EQ(widthOf(tooltip.titleMesh), balanced) << "shown again, as the hover does every frame";
  EXPECT_EQ(tooltip.width, frame);

  // The wrapping width of the long title must not stay on the mesh, or a short title would be
  // placed in the wrong box.
  tooltip.showActionCost("Chop", &pay);
  EXPECT_EQ(heightOf(tooltip.titleMesh), 20) << "a short title on one line again";
  EXPECT_EQ(widthOf(tooltip.titleMesh), 4 * 10 + 3);

  tooltip.setText(words);
  EXPECT_LE(widthOf(tooltip.textMesh), Tooltip::kReadableWidth);
  EXPECT_EQ(heightOf(tooltip.textMesh), 20 + 17);
  EXPECT_LE(tooltip.width, Tooltip::kReadableWidth + 16);
}

// A title or a lone text wider than the screen, one word of it too: it breaks over
// lines, and the frame stays within the 1366 pixels of the view.
TEST_F(CostTest, TextsWiderThanTheViewStayOnIt) {
  // One word of 150 glyphs is 150 * 10 + 149 = 1649 wide and has no space to break at, so it has
  // to be split between letters.
  const kavrion::String wide(std::string(150, 'w').c_str());
  Tooltip tooltip;
  tooltip.showActionCost(wide, nullptr);
  EXPECT_LE(widthOf(tooltip.titleMesh), Tooltip::kReadableWidth);
  EXPECT_LE(tooltip.width, 1366);
  EXPECT_GT(heightOf(tooltip.titleMesh), 20) << "the word broken";
  tooltip.showActionCost("Chop", nullptr);
  EXPECT_EQ(heightOf(tooltip.titleMesh), 20) << "a short title on one line again";
  std::string words;
  // Forty words are 200 glyphs with their spaces, well beyond the view on one line, but this time
  // with places to break.
  for (int i = 0; i < 40; ++i) words += "word ";
  tooltip.setText(kavrion::String(words.c_str()));
  EXPECT_LE(tooltip.width, 1366);
  EXPECT_GT(heightOf(tooltip.textMesh), 20) << "wrapped";
}

TEST(TooltipPlace, ABoxLargerThanTheViewStartsAtZero) {
  struct Case {
    int32_t p, size, view, placed;
  };
  // A box of 100 at 1300 is pushed back to 1366 - 100 = 1266. For a box of 1400 that limit would
  // be -34, and zero wins over it, so the box's start stays in view and its far end is what runs
  // out. With equal sizes both limits are zero.
  const Case cases[] = {{-5, 100, 1366, 0},      {1300, 100, 1366, 1266}, {500, 100, 1366, 500},
                        {300, 1400, 1366, 0},    {-300, 1400, 1366, 0},   {0, 768, 768, 0},
                        {10, 769, 768, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Tooltip::clampIntoView(c.p, c.size, c.view), c.placed) << c.p << " " << c.size;
  }
}

}  // namespace
}  // namespace orvu
