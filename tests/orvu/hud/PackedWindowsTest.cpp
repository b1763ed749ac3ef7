// The level's three modal windows (in-game menu, settings menu, message box) from
// the schemes, fonts and texts the content build packed: their keys, which one of
// them reacts, what OK, Cancel and Yes do, the counted listener, and each window
// going on without any one widget its code looks up (absent or of another kind);
// the first level's start-up lines inside the dialog box in every language.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "kavrion/app/Settings.h"
#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/game/strategy/DialogSystem.h"
#include "kavrion/game/strategy/DialogSystemPresenter.h"
#include "kavrion/input/GamePad.h"
#include "kavrion/input/Input.h"
#include "kavrion/input/Keyboard.h"
#include "kavrion/sound/Sound.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Text.h"
#include "kavrion/video/render2d/TextMesh.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/BitmapFont.h"
#include "kavrion/video/render2d/FontCache.h"
#include "orvu/frontend/DialogSystemPresenter.h"
#include "orvu/frontend/FrontendContext.h"
#include "orvu/frontend/MessageBoxW.h"
#include "orvu/frontend/SettingsMenu.h"
#include "orvu/hud/HudContext.h"
#include "orvu/hud/InGameMenu.h"
#include "orvu/level/LevelContext.h"
#include "support/FakeDrivers.h"
#include "support/LogLines.h"
#include "support/MemoryProvider.h"
#include "support/RecordingRequests.h"
#include "support/RecordingSound.h"
#include "support/RecordingVideo.h"

namespace orvu {
namespace {

namespace settings = kavrion::app::settings;
namespace keyboard = kavrion::input::keyboard;
namespace gamepad = kavrion::input::gamepad;
using kavrion::sound::getVolume;
using kavrion::sound::kGroupEffects;
using kavrion::sound::kGroupMusic;
using kavrion::ui::kEventClick;
using kavrion::ui::Widget;
using Lines = std::vector<std::string>;

constexpr const char* kData = ORVU_BUILD_DIR "/bin/data.hpkg";
constexpr const char* kTexts = ORVU_BUILD_DIR "/bin/localization.hpkg";
constexpr const char* kSchemes = "interface/schemes/";

// One input of a frame: a key or a pad button going down.
struct Press {
  bool pad;
  uint32_t code;  // the virtual key, or the pad button
};
constexpr Press kEscape{false, keyboard::kKeyEscape};
constexpr Press kEnter{false, keyboard::kKeyEnter};
constexpr Press kPadBack{true, gamepad::kButtonBack};
constexpr Press kPadStart{true, gamepad::kButtonStart};

// A dialog box that shows a line until it is closed.
struct OpenDialog : kavrion::game::strategy::DialogSystemPresenter {
  void showLine(int32_t, int32_t, const char*, const char*) override { active = true; }
  void close() override { active = false; }
  bool isActive() override { return active; }
  bool isReady() override { return true; }
  void update(float) override {}
  void draw() override {}
  bool active = true;
};

class PackedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kavrion::video::test::startRecordingVideo());
    kavrion::video::addImageReader(&png_);
    ASSERT_NE(data_.firstName(), nullptr) << "no data package at '" << kData << "'";
    ASSERT_NE(texts_.firstName(), nullptr) << "no text package at '" << kTexts << "'";
    ASSERT_TRUE(kavrion::filesystem::addProvider(&data_));
    ASSERT_TRUE(kavrion::filesystem::addProvider(&texts_));
    ASSERT_TRUE(kavrion::filesystem::addProvider(&edited_));  // asked first
    kavrion::video::setFontFolder("localized/fonts/");
    ASSERT_TRUE(loadTexts("EN"));
    kavrion::input::Settings devices;
    devices.devices = kavrion::input::kKeyboard | kavrion::input::kMouse | kavrion::input::kGamePad;
    devices.keyboardDriver = &keyboard_;
    devices.mouseDriver = &mouse_;
    devices.gamePadDriver = &pad_;
    ASSERT_TRUE(kavrion::input::init(devices));
    gamepad::setConnected(0, true);
    sound_ = test::RecordingSound::start();
    ASSERT_NE(sound_, nullptr);
    settings::create();
    settings::set("mus_volume", "0.45");
    settings::set("snd_volume", "0.75");
    settings::set("scr_windowed", "false");
    settings::set("game_cursor", "true");
    frontendContext().requests = &requests_;
    kavrion::test::LogLines::install();
  }
  void TearDown() override {
    kavrion::test::LogLines::uninstall();
    hudContext().inGameMenu = nullptr;
    frontendContext().settingsMenu = nullptr;
    frontendContext().messageBox = nullptr;
    frontendContext().requests = nullptr;
    levelContext().dialogs = nullptr;
    settings::destroy();
    test::RecordingSound::stop(sound_);
    kavrion::input::shutdown();
    kavrion::localization::unload();
    kavrion::video::releaseFonts();
    kavrion::filesystem::removeProvider(&edited_);
    kavrion::filesystem::removeProvider(&texts_);
    kavrion::filesystem::removeProvider(&data_);
    kavrion::video::removeImageReader(&png_);
    kavrion::video::test::stopRecordingVideo();
  }

  static bool loadTexts(const char* language) {
    kavrion::filesystem::File* file = kavrion::filesystem::open("localized/strings.csv");
    if (!file) return false;
    kavrion::CsvTable table;
    const bool read = table.loadFromFile(file);
    kavrion::filesystem::close(file);
    return read && kavrion::localization::load(table, language);
  }

  // The three windows as the game makes them, hidden, in the front end's and the
  // interface's records.
  void makeWindows() {
    box_ = std::make_unique<Owned<MessageBoxW>>();
    settingsMenu_ = std::make_unique<Owned<SettingsMenu>>();
    menu_ = std::make_unique<Owned<InGameMenu>>();
    frontendContext().messageBox = box();
    frontendContext().settingsMenu = settingsMenu();
    hudContext().inGameMenu = menu();
  }
  MessageBoxW* box() { return box_->window; }
  SettingsMenu* settingsMenu() { return settingsMenu_->window; }
  InGameMenu* menu() { return menu_->window; }

  // One frame of the level screen's windows: the presses arrive, the topmost
  // visible window updates, or else the menu may open; then the input clears.
  static void frame(std::initializer_list<Press> presses, float dt = 0.0f) {
    for (const Press& p : presses) {
      if (p.pad) {
        gamepad::pushEvent(0, p.code, gamepad::kButtonPressed);
      } else {
        keyboard::pushKeyEvent(p.code, true);
      }
    }
    if (!InGameMenu::updateTopmost(dt, kavrion::ui::kFarCursor) && hudContext().inGameMenu) {
      hudContext().inGameMenu->openOnRequest();
    }
    kavrion::input::update(0.0f);
  }
  // Frames until every fade has run out (a quarter of a second each).
  static void settle() {
    for (int i = 0; i < 4; ++i) frame({}, 0.1f);
  }
  static bool opening(const GameWindow* window) { return window->fadeSpeed > 0.0f; }
  static bool closing(const GameWindow* window) { return window->fadeSpeed < 0.0f; }

  // A window made hidden and kept by a counted reference, as the game keeps them.
  template <typename Kind>
  struct Owned {
    Owned() : window(new Kind()) { window->startHidden(); }
    ~Owned() { window->release(); }
    Kind* window;
  };

  // The packed scheme's text.
  std::string packedScheme(const char* scheme) {
    const std::string path = std::string(kSchemes) + scheme;
    kavrion::filesystem::File* file = data_.open(path.c_str());
    if (!file) return "";
    std::string text(file->getSize(), '\0');
    const bool read = file->read(&text[0], static_cast<uint32_t>(text.size()));
    data_.close(file);
    return read ? text : "";
  }
  // The packed scheme with the widget of that name taken out, or replaced by a
  // plain image of the same name, put where the next window made reads it.
  void editScheme(const char* scheme, const char* part, bool otherKind) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(packedScheme(scheme).c_str())) << scheme;
    pugi::xml_node found = document.find_node([part](pugi::xml_node node) {
      return std::string(node.name()) == "widget" &&
             std::string(node.find_child_by_attribute("property", "type", "widget")
                             .attribute("name")
                             .value()) == part;
    });
    ASSERT_TRUE(found) << scheme << " has no " << part;
    if (otherKind) {
      pugi::xml_node image = found.parent().insert_child_before("widget", found);
      image.append_attribute("class") = "image";
      image.append_copy(found.find_child_by_attribute("property", "type", "widget"));
    }
    found.parent().remove_child(found);
    struct Writer : pugi::xml_writer {
      void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), size);
      }
      std::string out;
    } writer;
    document.save(writer);
    edited_.replace((std::string(kSchemes) + scheme).c_str(), writer.out);
  }
  // The scheme as packed again.
  void restoreScheme(const char* scheme) {
    edited_.replace((std::string(kSchemes) + scheme).c_str(), packedScheme(scheme));
  }
  static int findPartLines(const Lines& said) {
    int n = 0;
    for (const std::string& line : said)
      n += line.find("orvu::GameWindow::findPart") != std::string::npos;
    return n;
  }

  kavrion::video::PNGImageReader png_;
  kavrion::filesystem::PackageProvider data_{kData};
  kavrion::filesystem::PackageProvider texts_{kTexts};
  kavrion::test::MemoryProvider edited_;
  kavrion::input::FakeKeyboard keyboard_;
  kavrion::input::FakeMouse mouse_;
  kavrion::input::FakePad pad_;
  test::RecordingSound* sound_ = nullptr;
  test::RecordingRequests requests_;
  std::unique_ptr<Owned<MessageBoxW>> box_;
  std::unique_ptr<Owned<SettingsMenu>> settingsMenu_;
  std::unique_ptr<Owned<InGameMenu>> menu_;
};

TEST_F(PackedWindows, EveryWidgetTheCodeLooksUpIsThereOfItsKindWithItsCaption) {
  makeWindows();
  EXPECT_EQ(kavrion::test::LogLines::take(), Lines{}) << "nothing is missing and no art fails";
  for (const char* language : {"EN", "DE"}) {
    kavrion::localization::unload();
    ASSERT_TRUE(loadTexts(language));
    for (const char* key : {"btn_continue",
                            "btn_settings",
                            "btn_replay",
                            "btn_map",
                            "btn_exit_to_menu",
                            "mb_btn_ok",
                            "mb_btn_cancel",
                            "mb_btn_yes",
                            "mb_btn_no",
                            "ingame_menu_hndl",
                            "options_title",
                            "options_music",
                            "options_sound",
                            "options_full_screen",
                            "options_cursor",
                            "wnd_replay_hndl",
                            "wnd_replay_text",
                            "wnd_exit_to_map_hndl",
                            "wnd_exit_to_map_text",
                            "wnd_exit_to_menu_hndl",
                            "wnd_exit_to_menu_text"}) {
      EXPECT_TRUE(kavrion::localization::hasString(key)) << language << " " << key;
      EXPECT_NE(kavrion::localization::getString(key), "") << language << " " << key;
    }
  }
  EXPECT_FALSE(menu()->isVisible());
  EXPECT_FALSE(settingsMenu()->isVisible());
  EXPECT_FALSE(box()->isVisible()) << "all three are made hidden";
  EXPECT_EQ(sound_->count("sound/window_disappear.ogg"), 0) << "made hidden, not closed";
}

// Every caption and label, laid out in its own font, fits inside its widget in
// every language (a button's caption inside the face, clear of its rim).
TEST_F(PackedWindows, EveryCaptionFitsItsWidgetInEveryLanguage) {
  constexpr int32_t kRim = 6;
  for (const char* language : {"EN", "DE"}) {
    SCOPED_TRACE(language);
    kavrion::localization::unload();
    ASSERT_TRUE(loadTexts(language));
    makeWindows();
    int captions = 0;
    for (GameWindow* window : std::initializer_list<GameWindow*>{menu(), settingsMenu(), box()}) {
      for (Widget* part : window->getChildren()) {
        kavrion::video::TextMesh* text = nullptr;
        int32_t room = part->width;
        if (auto* button = dynamic_cast<kavrion::ui::Button*>(part)) {
          text = button->getCaption();
          room -= 2 * kRim;
        } else if (auto* label = dynamic_cast<kavrion::ui::Text*>(part)) {
          text = label->getTextBlock();
        }
        if (!text || part->name == "title" || part->name == "text") continue;
        text->layout();
        EXPECT_GT(text->bounds.width(), 0) << part->name.c_str() << " shows nothing";
        EXPECT_LE(text->bounds.width(), room) << part->name.c_str() << ": " << text->bounds.width();
        ++captions;
      }
    }
    EXPECT_EQ(captions, 16) << "the captions and labels of ten buttons and six texts";
    menu_.reset();
    settingsMenu_.reset();
    box_.reset();
  }
}

// Every line of the first level's start-up dialog, laid out in the box's font,
// has all its lines inside the text block (three lines of the font at full size
// are taller than it), and the box's art keeps the block on its parchment.
TEST_F(PackedWindows, TheFirstLevelsStartUpLinesStayInsideTheDialogBox) {
  const char* const keys[] = {"lvl00_start01_leader", "lvl00_start02_luche_zara_wonder",
                              "lvl00_start03_leader", "lvl00_start04_luche_zara"};
  for (const char* language : {"EN", "DE"}) {
    SCOPED_TRACE(language);
    kavrion::localization::unload();
    ASSERT_TRUE(loadTexts(language));
    kavrion::game::strategy::DialogSystem dialogs;
    DialogSystemPresenter presenter(dialogs);
    ASSERT_NE(presenter.text, nullptr);
    for (const char* key : keys) {
      const kavrion::String line = kavrion::localization::getString(key);
      presenter.showLine(0, 0, key, line.c_str());
      const kavrion::video::TextMesh& block = *presenter.text;
      EXPECT_GT(block.glyphCount, 0u) << key;
      EXPECT_LE(block.bounds.width(), block.boxWidth) << key;
      EXPECT_LE(block.bounds.height(), block.boxHeight) << key;
      // The layout cuts glyphs at the block: its lines' own height tells.
      int32_t lines = 0;
      for (uint32_t p = 0; block.text[p] != 0; ++lines) {
        float width = 0.0f;
        p = block.nextLine(p, width);
      }
      const float height = float(lines - 1) * float(block.linePitch) + block.font->glyphHeight;
      EXPECT_LE(std::trunc(height * block.scale), float(block.boxHeight)) << key << ", lines " << lines;
      EXPECT_GE(block.scale, 0.85f) << key << " shrinks no more than it needs";
    }
  }
}

TEST_F(PackedWindows, EscapeOrPadSevenOpensTheMenuEscapeOrPadSixClosesIt) {
  makeWindows();
  struct Case {
    Press open;
    Press close;
  };
  for (Case c : {Case{kEscape, kEscape}, Case{kPadStart, kPadBack}, Case{kEscape, kPadBack},
                 Case{kPadStart, kEscape}}) {
    SCOPED_TRACE(std::to_string(c.open.code) + " then " + std::to_string(c.close.code));
    frame({kEnter, kPadBack});
    EXPECT_FALSE(menu()->isVisible()) << "Enter and pad button 6 do not open it";
    frame({c.open});
    EXPECT_TRUE(opening(menu()));
    EXPECT_FALSE(keyboard::hasEvent(keyboard::kKeyEscapePressed) ||
                 gamepad::hasEvent(gamepad::kButtonPressed | gamepad::kButtonStart))
        << "the opening press is taken";
    settle();
    EXPECT_FLOAT_EQ(menu()->fadeAlpha, 1.0f);
    frame({kPadStart});
    EXPECT_FALSE(closing(menu())) << "pad button 7 does not close it";
    frame({c.close});
    EXPECT_TRUE(closing(menu()));
    settle();
    EXPECT_FALSE(menu()->isVisible());
  }
  EXPECT_EQ(sound_->count("sound/window_appear.ogg"), 4);
  EXPECT_EQ(sound_->count("sound/window_disappear.ogg"), 4);
}

TEST_F(PackedWindows, OnlyTheTopmostWindowReactsAndEachDimsHalfTheScreen) {
  makeWindows();
  frame({kEscape});
  settle();
  menu()->onEvent(kEventClick, menu()->findChild("btn_settings"));
  settle();
  EXPECT_TRUE(settingsMenu()->isVisible());
  kavrion::video::test::recordingRenderer().draws.clear();
  InGameMenu::drawAll();
  std::vector<uint32_t> fills;
  for (const auto& fill : kavrion::video::test::recordingRenderer().of("fill")) {
    fills.push_back(fill.colour);
  }
  EXPECT_EQ(fills, (std::vector<uint32_t>{0x7F000000, 0x7F000000}))
      << "the menu, then the settings over it, each dimming by half its opacity";
  frame({kEscape});
  EXPECT_TRUE(closing(settingsMenu())) << "the settings menu cancels";
  EXPECT_FALSE(closing(menu())) << "the menu under it sees nothing";
  settle();
  menu()->onEvent(kEventClick, menu()->findChild("btn_map"));
  settle();
  ASSERT_TRUE(box()->isVisible());
  EXPECT_EQ(box()->getTitle(), "Back to the chart?");
  EXPECT_EQ(box()->getText(), "Leave this voyage and return to the chart?");
  frame({kEscape});
  EXPECT_TRUE(closing(box())) << "No";
  EXPECT_FALSE(closing(menu()));
  settle();
  frame({kEscape});
  EXPECT_TRUE(closing(menu())) << "now the menu is the topmost";
  EXPECT_EQ(requests_.asked, Lines{}) << "nothing was confirmed";
}

TEST_F(PackedWindows, ANoticeIgnoresEscapeAndClosesOnEnterOrPadSeven) {
  makeWindows();
  for (Press confirm : {kEnter, kPadStart}) {
    box()->setup("Notice", "The window mode was refused.", MessageBoxW::kModeOk, nullptr);
    box()->open();
    settle();
    EXPECT_TRUE(box()->getOkButton()->isVisible());
    EXPECT_FALSE(box()->getYesButton()->isVisible());
    EXPECT_FALSE(box()->getNoButton()->isVisible());
    frame({kEscape});
    frame({kPadBack});
    EXPECT_FALSE(closing(box())) << "a notice stays until OK";
    EXPECT_FALSE(menu()->isVisible()) << "and Escape does not reach the level under it";
    frame({confirm});
    EXPECT_TRUE(closing(box())) << confirm.code;
    settle();
  }
  EXPECT_EQ(requests_.asked, Lines{});
  EXPECT_EQ(sound_->count("sound/button_push.ogg"), 2);
}

TEST_F(PackedWindows, OkStoresTheFourSettingsHasThemAppliedAndAModeChangeHidesAtOnce) {
  makeWindows();
  auto* music = settingsMenu()->findPart<kavrion::ui::Slider>("sld_music");
  auto* sounds = settingsMenu()->findPart<kavrion::ui::Slider>("sld_sounds");
  auto* fullScreen = settingsMenu()->findPart<kavrion::ui::CheckBox>("chk_full_scr");
  auto* cursor = settingsMenu()->findPart<kavrion::ui::CheckBox>("chk_cursor");
  ASSERT_TRUE(music && sounds && fullScreen && cursor);
  struct Case {
    const char* how;  // "click", "enter" or "pad"
    float music, sounds;
    bool fullScreen, cursor;
    const char* windowed;  // "scr_windowed" afterwards
    bool atOnce;           // the mode changed: hidden without a fade
  };
  const Case cases[] = {
      {"click", 0.6f, 0.25f, true, false, "false", false},
      {"enter", 0.2f, 1.0f, false, true, "true", true},
      {"pad", 0.0f, 0.5f, false, false, "true", false},
      {"click", 1.0f, 0.0f, true, true, "false", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " windowed " + c.windowed);
    requests_.asked.clear();
    settingsMenu()->open();
    settle();
    music->setValue(c.music);
    sounds->setValue(c.sounds);
    fullScreen->checked = c.fullScreen;
    cursor->checked = c.cursor;
    if (std::string(c.how) == "click") {
      settingsMenu()->onEvent(kEventClick, settingsMenu()->findChild("mb_btn_ok"));
    } else {
      frame({std::string(c.how) == "pad" ? kPadStart : kEnter});
    }
    EXPECT_FLOAT_EQ(settings::getFloat("mus_volume"), c.music);
    EXPECT_FLOAT_EQ(settings::getFloat("snd_volume"), c.sounds);
    EXPECT_EQ(*settings::getValue("scr_windowed"), c.windowed);
    EXPECT_EQ(*settings::getValue("game_cursor"), c.cursor ? "true" : "false");
    EXPECT_EQ(requests_.asked, Lines{"settings"}) << "the program applies them";
    if (c.atOnce) {
      EXPECT_EQ(settingsMenu()->fadeAlpha, 0.0f);
      EXPECT_EQ(settingsMenu()->fadeSpeed, 0.0f);
    } else {
      EXPECT_TRUE(closing(settingsMenu()));
      EXPECT_GT(settingsMenu()->fadeAlpha, 0.0f);
    }
    settle();
    EXPECT_FALSE(settingsMenu()->isVisible());
  }
}

TEST_F(PackedWindows, SlidersMoveTheGroupsAtOnceAndCancelRestoresTheOpeningVolumes) {
  makeWindows();
  auto* music = settingsMenu()->findPart<kavrion::ui::Slider>("sld_music");
  auto* sounds = settingsMenu()->findPart<kavrion::ui::Slider>("sld_sounds");
  ASSERT_TRUE(music && sounds);
  for (const char* how : {"click", "escape", "pad"}) {
    SCOPED_TRACE(how);
    kavrion::sound::setVolume(kGroupMusic, 0.3375f);  // as the program scales 0.45
    kavrion::sound::setVolume(kGroupEffects, 0.5625f);
    settingsMenu()->open();
    EXPECT_FLOAT_EQ(music->getValue(), 0.45f);
    EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.45f) << "the group follows the setting, unscaled";
    EXPECT_FLOAT_EQ(getVolume(kGroupEffects), 0.75f);
    EXPECT_TRUE(settingsMenu()->findPart<kavrion::ui::CheckBox>("chk_full_scr")->checked);
    EXPECT_TRUE(settingsMenu()->findPart<kavrion::ui::CheckBox>("chk_cursor")->checked);
    settle();
    music->setValue(0.9f);
    EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.9f) << "at once";
    sounds->setValue(0.1f);
    EXPECT_FLOAT_EQ(getVolume(kGroupEffects), 0.1f);
    const int problems = sound_->count("sound/problem.ogg");
    settingsMenu()->onEvent(kavrion::ui::kEventDragEnded, sounds);
    EXPECT_EQ(sound_->count("sound/problem.ogg"), problems + 1) << "a sample at the new volume";
    if (std::string(how) == "click") {
      settingsMenu()->onEvent(kEventClick, settingsMenu()->findChild("mb_btn_cancel"));
    } else {
      frame({std::string(how) == "pad" ? kPadBack : kEscape});
    }
    EXPECT_TRUE(closing(settingsMenu()));
    EXPECT_FLOAT_EQ(getVolume(kGroupMusic), 0.45f);
    EXPECT_FLOAT_EQ(getVolume(kGroupEffects), 0.75f);
    EXPECT_EQ(*settings::getValue("mus_volume"), "0.45") << "the settings are untouched";
    EXPECT_EQ(*settings::getValue("snd_volume"), "0.75");
    settle();
  }
  EXPECT_EQ(requests_.asked, Lines{}) << "nothing applied";
}

TEST_F(PackedWindows, YesCarriesOutTheQuestionOfItsListenerAfterStoppingADialog) {
  makeWindows();
  OpenDialog dialog;
  kavrion::game::strategy::DialogSystem dialogs;
  dialogs.setPresenter(&dialog);
  levelContext().dialogs = &dialogs;
  Lines shownWhenAsked;
  requests_.onAsked = [&] { shownWhenAsked.push_back(dialog.active ? "dialog" : "none"); };
  struct Case {
    const char* listener;  // null: none
    Press confirm;
    Lines asked;
  };
  const Case cases[] = {
      {"btn_exit", kEnter, {"quit"}},
      {"btn_replay", kPadStart, {"replay"}},
      {"btn_map", kEnter, {"world map"}},
      {"btn_exit_to_menu", kEnter, {"main menu"}},
      {"btn_deleteuser", kEnter, {"selected user"}},
      {"btn_continue", kEnter, {}},
      {nullptr, kEnter, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listener ? c.listener : "no listener");
    requests_.asked.clear();
    shownWhenAsked.clear();
    dialog.active = true;
    Widget* listener = nullptr;
    if (c.listener) {
      listener = new kavrion::ui::Button();
      listener->name = c.listener;
    }
    box()->setup("Sure?", "Really?", MessageBoxW::kModeYesNo, listener);
    if (listener) listener->release();  // the box's reference is the last
    box()->open();
    settle();
    frame({kEscape});
    EXPECT_TRUE(closing(box())) << "No";
    EXPECT_EQ(requests_.asked, Lines{});
    EXPECT_TRUE(dialog.active) << "No leaves the dialog";
    settle();
    box()->open();
    settle();
    frame({c.confirm});
    EXPECT_TRUE(closing(box()));
    EXPECT_EQ(requests_.asked, c.asked);
    EXPECT_FALSE(dialog.active) << "Yes stops the dialog";
    EXPECT_EQ(shownWhenAsked, Lines(c.asked.size(), "none")) << "before the request";
    settle();
  }
  // A click on Yes answers as Enter does.
  requests_.asked.clear();
  auto* asker = new kavrion::ui::Button();
  asker->name = "btn_map";
  box()->setup("Sure?", "Really?", MessageBoxW::kModeYesNo, asker);
  asker->release();
  box()->open();
  settle();
  box()->onEvent(kEventClick, box()->getYesButton());
  EXPECT_EQ(requests_.asked, Lines{"world map"});
}

TEST_F(PackedWindows, TheBoxKeepsItsListenerWhenTheMenuThatAskedIsDeleted) {
  makeWindows();
  frame({kEscape});
  settle();
  Widget* replay = menu()->findChild("btn_replay");
  ASSERT_NE(replay, nullptr);
  menu()->onEvent(kEventClick, replay);
  EXPECT_EQ(box()->getTitle(), "Sail again?");
  EXPECT_EQ(box()->getListener(), replay);
  settle();
  menu_.reset();  // the level interface goes, and its menu with it
  hudContext().inGameMenu = nullptr;
  EXPECT_EQ(replay->getParent(), nullptr) << "the button outlives its window";
  EXPECT_EQ(replay->refCount(), 1) << "held by the box alone";
  frame({kEnter});
  EXPECT_EQ(requests_.asked, Lines{"replay"});
  box()->setup("Notice", "Text", MessageBoxW::kModeOk, nullptr);  // lets it go
  EXPECT_EQ(box()->getListener(), nullptr);
}

// Each window without one widget its code looks up, or with a plain image of
// that name: one line about it, and the window still opens, answers its keys
// and closes.
TEST_F(PackedWindows, EachWindowGoesOnWithoutAnyOneOfItsWidgets) {
  struct Row {
    const char* scheme;
    const char* part;
  };
  const Row rows[] = {
      {"ingamemenu.xml", "btn_continue"},
      {"ingamemenu.xml", "btn_settings"},
      {"ingamemenu.xml", "btn_replay"},
      {"ingamemenu.xml", "btn_map"},
      {"ingamemenu.xml", "btn_exit_to_menu"},
      {"settings.xml", "sld_music"},
      {"settings.xml", "sld_sounds"},
      {"settings.xml", "chk_full_scr"},
      {"settings.xml", "chk_cursor"},
      {"settings.xml", "mb_btn_ok"},
      {"settings.xml", "mb_btn_cancel"},
      {"messagebox.xml", "title"},
      {"messagebox.xml", "text"},
      {"messagebox.xml", "mb_btn_ok"},
      {"messagebox.xml", "mb_btn_yes"},
      {"messagebox.xml", "mb_btn_no"},
  };
  for (const Row& row : rows) {
    for (bool otherKind : {false, true}) {
      SCOPED_TRACE(std::string(row.scheme) + " " + row.part + (otherKind ? " (image)" : ""));
      editScheme(row.scheme, row.part, otherKind);
      makeWindows();
      restoreScheme(row.scheme);
      Lines said = kavrion::test::LogLines::take();
      ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
      EXPECT_NE(said[0].find("orvu::GameWindow::findPart"), std::string::npos) << said[0];
      EXPECT_NE(said[0].find(std::string("'") + row.part + "'"), std::string::npos) << said[0];
      requests_.asked.clear();
      const std::string scheme = row.scheme;
      const std::string part = row.part;
      if (scheme == "ingamemenu.xml") {
        frame({kEscape});
        EXPECT_TRUE(opening(menu()));
        settle();
        for (const char* name : {"btn_settings", "btn_replay", "btn_map", "btn_exit_to_menu"}) {
          if (Widget* button = menu()->findChild(name)) menu()->onEvent(kEventClick, button);
          settle();
          while (box()->isVisible() || settingsMenu()->isVisible()) {
            frame({kEscape});
            settle();
          }
        }
        EXPECT_TRUE(menu()->isVisible());
        EXPECT_EQ(requests_.asked, Lines{}) << "every question was answered No";
        frame({kEscape});
        EXPECT_TRUE(closing(menu()));
        settle();
        frame({kPadStart});
        EXPECT_TRUE(opening(menu()));
        settle();
        if (Widget* button = menu()->findChild("btn_continue")) {
          menu()->onEvent(kEventClick, button);
          EXPECT_EQ(closing(menu()), part != "btn_continue");
        }
        frame({kPadBack});
        EXPECT_TRUE(closing(menu()));
      } else if (scheme == "settings.xml") {
        settingsMenu()->open();
        settle();
        if (auto* music = settingsMenu()->findPart<kavrion::ui::Slider>("sld_music")) {
          music->setValue(0.5f);
        }
        if (auto* fullScreen = settingsMenu()->findPart<kavrion::ui::CheckBox>("chk_full_scr")) {
          EXPECT_TRUE(fullScreen->checked);
        }
        frame({kEnter});
        EXPECT_TRUE(closing(settingsMenu()));
        EXPECT_EQ(requests_.asked, Lines{"settings"});
        EXPECT_FLOAT_EQ(settings::getFloat("mus_volume"), part == "sld_music" ? 0.45f : 0.5f)
            << "without the slider the setting stays";
        EXPECT_EQ(*settings::getValue("scr_windowed"), "false") << "without the box it stays";
        EXPECT_EQ(*settings::getValue("game_cursor"), "true");
        settle();
        settingsMenu()->open();
        settle();
        frame({kEscape});
        EXPECT_TRUE(closing(settingsMenu()));
        settings::set("mus_volume", "0.45");
      } else {
        auto* asker = new kavrion::ui::Button();
        asker->name = "btn_map";
        box()->setup("Sure?", "Really?", MessageBoxW::kModeYesNo, asker);
        asker->release();
        box()->open();
        settle();
        frame({kEnter});
        EXPECT_TRUE(closing(box()));
        EXPECT_EQ(requests_.asked, Lines{"world map"}) << "Yes by key without its button";
        settle();
        box()->setup("Notice", "Text", MessageBoxW::kModeOk, nullptr);
        box()->open();
        settle();
        frame({kEscape});
        EXPECT_FALSE(closing(box()));
        frame({kEnter});
        EXPECT_TRUE(closing(box())) << "OK by key without its button";
      }
      EXPECT_EQ(findPartLines(kavrion::test::LogLines::take()), 0) << "said once";
      menu_.reset();
      settingsMenu_.reset();
      box_.reset();
    }
  }
}

}  // namespace
}  // namespace orvu
