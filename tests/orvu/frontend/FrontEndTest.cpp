// The front-end pieces the game's frame shows so far: the pause banner dims the
// view, the message box logs and shows its texts until OK, the achievement rows
// go into a profile block and back, and the dialog presenter registers its tables.
#include <gtest/gtest.h>

#include <cstring>

#include "kavrion/game/RecordingRenderer.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/video/Video.h"
#include "orvu/app/GameApp.h"
#include "orvu/frontend/AchievementsSystem.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/PauseBanner.h"

namespace orvu {
namespace {

using Lines = std::vector<std::string>;

class FrontEndTest : public kavrion::game::test::RendererFixture {};

TEST_F(FrontEndTest, ThePauseBannerDimsTheViewAsItFadesIn) {
  PauseBanner banner;
  banner.draw(renderer());
  EXPECT_EQ(renderer().take(), Lines{}) << "hidden: nothing";
  banner.fade(true, 1.0f);
  banner.update(0.5f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 0.5f);
  banner.draw(renderer());
  Lines drawn = renderer().take();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0], "fill 4C000000") << "0.5 x 0.6 of black";
  banner.update(1.0f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 1.0f);
  banner.fade(false, 1.0f);
  banner.update(2.0f);
  EXPECT_FLOAT_EQ(banner.getOpacity(), 0.0f);
}

TEST_F(FrontEndTest, TheMessageBoxLogsItsTextsAndClosesWithOk) {
  MessageBoxW box;
  takeLines();
  box.setup("Notice", "A profile was reset.", MessageBoxW::kModeOk, nullptr);
  EXPECT_EQ(takeLines(), Lines{"orvu::MessageBoxW::setup: Notice: A profile was reset."});
  EXPECT_FALSE(box.isVisible());
  box.show(4.0f);
  box.update(0.1f, {});
  EXPECT_TRUE(box.isVisible());
  EXPECT_FLOAT_EQ(box.getAlpha(), 0.4f);
  box.draw(renderer());
  EXPECT_FALSE(renderer().take().empty());
  kavrion::input::keyboard::pushKeyEvent(0x0D, true);
  box.update(0.1f, {});
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(kavrion::input::keyboard::hasEvent(0x800D)) << "OK took the key";
}

TEST_F(FrontEndTest, TheCursorRecordIsConvertedIntoTheView) {
  kavrion::game::CursorState cursor;
  gameContext().cursor = &cursor;
  cursor.x = 960;
  cursor.y = 1079;
  kavrion::video::setScreenSize(1920, 1080);
  renderer().setViewSize(1366, 768);
  EXPECT_EQ(GameApp::cursorViewPosition(), (kavrion::Point{683, 767}));
  renderer().setViewSize(1920, 1080);
  EXPECT_EQ(GameApp::cursorViewPosition(), (kavrion::Point{960, 1079})) << "the view is the screen";
  gameContext().cursor = nullptr;
  EXPECT_EQ(GameApp::cursorViewPosition(), (kavrion::Point{}));
}

TEST(AchievementsSystemRows, FiftyFourRowsGoIntoTheBlockAndBack) {
  AchievementsSystem system;
  ASSERT_EQ(system.achievements.size(), 54u);
  EXPECT_TRUE(system.isDirty());
  for (int i = 0; i < 54; ++i) system.achievements[i].value = i * 1000 - 7;
  for (int i = 0; i < 72; ++i) system.statistics[i] = static_cast<uint8_t>(255 - i);
  uint8_t block[512] = {};
  system.save(block);
  EXPECT_FALSE(system.isDirty());
  EXPECT_EQ(block[0], 0xF9);  // -7 little-endian
  EXPECT_EQ(block[3], 0xFF);
  EXPECT_EQ(block[216], 255) << "the statistics follow the 54 rows";
  EXPECT_EQ(block[288], 0) << "nothing past 288 bytes";
  AchievementsSystem other;
  other.load(block);
  EXPECT_FALSE(other.isDirty());
  for (int i = 0; i < 54; ++i) EXPECT_EQ(other.achievements[i].value, i * 1000 - 7);
  EXPECT_EQ(0, std::memcmp(other.statistics, system.statistics, 72));
  other.reset();
  EXPECT_EQ(other.achievements[53].value, 0);
}

TEST(DialogPresenterTables, ConstructionRegistersSpeakersMoodsAndItself) {
  kavrion::game::strategy::DialogSystem dialogs;
  DialogSystemPresenter presenter(dialogs);
  ASSERT_EQ(dialogs.speakerCount, 17);
  EXPECT_STREQ(dialogs.speakers[0], "leader");
  EXPECT_STREQ(dialogs.speakers[14], "lampman");
  EXPECT_STREQ(dialogs.speakers[16], "giant");
  ASSERT_EQ(dialogs.moodCount, 3);
  EXPECT_STREQ(dialogs.moods[2], "wonder");
  EXPECT_EQ(dialogs.presenter, &presenter);
  EXPECT_FALSE(presenter.isActive());
  EXPECT_TRUE(presenter.isReady());
}

}  // namespace
}  // namespace orvu
