// The widget sample's scheme as the build packs it: it loads from the packages
// with the real atlas, fonts and texts, every widget the sample and its tests
// name is there and of its kind, with a size from its frame and a caption in
// every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SchemeTestSupport.h"
#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/PackageProvider.h"
#include "kavrion/ui/Button.h"
#include "kavrion/ui/CheckBox.h"
#include "kavrion/ui/Image.h"
#include "kavrion/ui/Progress.h"
#include "kavrion/ui/Scheme.h"
#include "kavrion/ui/Scrollbar.h"
#include "kavrion/ui/Slider.h"
#include "kavrion/ui/Text.h"
#include "kavrion/ui/ToolButton.h"
#include "kavrion/ui/Window.h"
#include "kavrion/video/Video.h"
#include "kavrion/video/image/PNGImageReader.h"
#include "kavrion/video/render2d/FontCache.h"
#include "support/RecordingDriver.h"
#include "support/RecordingRenderer.h"

namespace kavrion::ui::test {
namespace {

// Loads the ui_sample scheme from the built packages into a Window and checks the widgets it
// creates, with a recording driver and renderer behind the video calls. SetUp starts video first,
// then adds the image reader and the two packages, and last loads the texts, which are read
// through the file system; TearDown takes all this down again. The tests each load the scheme into
// a Window of their own and look at its children by name. The language test also swaps the texts
// through loadTexts before it loads the scheme.
const char* const kScheme = "interface/schemes/ui_sample.xml";

class UiSampleContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static storage keeps the array alive after SetUp returns, since only its address and length
    // are handed over.
    static const video::DriverCandidate kRecording[] = {
        {"recording", [](const video::Settings&) -> video::IDriver* {
           return new video::test::RecordingDriver();
         }}};
    video::setDriverCandidates(kRecording, 1);
    video::setRendererMakers(&video::test::RecordingRenderer::make,
                             &video::test::RecordingRenderer::make);
    ASSERT_TRUE(video::init(video::Settings()));
    video::addImageReader(&png_);
    std::string bin = std::string(ORVU_BUILD_DIR) + "/bin/";
    // The fixture owns both providers while the file system is given plain pointers, so TearDown
    // has to remove them before the members are destroyed.
    data_ = std::make_unique<filesystem::PackageProvider>((bin + "data.hpkg").c_str());
    texts_ = std::make_unique<filesystem::PackageProvider>((bin + "localization.hpkg").c_str());
    ASSERT_TRUE(filesystem::addProvider(data_.get()));
    ASSERT_TRUE(filesystem::addProvider(texts_.get()));
    video::setFontFolder("localized/fonts");
    ASSERT_TRUE(loadTexts("EN"));
  }

  void TearDown() override {
    // Texts and fonts go before the packages, and the image reader before video shuts down. The
    // last two calls put back the global renderer makers and driver candidates, so that the next
    // test doesn't inherit the recording ones.
    localization::unload();
    video::releaseFonts();
    filesystem::removeProvider(texts_.get());
    filesystem::removeProvider(data_.get());
    video::removeImageReader(&png_);
    video::shutdown();
    video::resetRendererMakers();
    video::setDriverCandidates(nullptr, 0);
  }

  // Replaces the current texts with those of one language. Unloading first means that a failed
  // load leaves no strings of the previous language to satisfy a check.
  static bool loadTexts(const char* language) {
    localization::unload();
    filesystem::File* file = filesystem::open("localized/strings.csv");
    CsvTable table;
    // The table must parse before localization may use it; either failure gives false, and the
    // file is closed on both paths.
    bool loaded = table.loadFromFile(file) && localization::load(table, language);
    filesystem::close(file);
    return loaded;
  }

  video::PNGImageReader png_;
  std::unique_ptr<filesystem::PackageProvider> data_;
  std::unique_ptr<filesystem::PackageProvider> texts_;
};

struct Part {
  const char* name;
  // A pointer to one instance of isSchemeWidget, so a single loop can test for a different class
  // in each row.
  bool (*isKind)(const Widget*);
  bool sized;  // a sprite kind: its size comes from a frame
};

const Part kParts[] = {
    {"ui_sample_title", &isSchemeWidget<Text>, false},
    {"sld_music", &isSchemeWidget<Slider>, true},
    {"sld_sounds", &isSchemeWidget<Slider>, true},
    {"scr_sample", &isSchemeWidget<Scrollbar>, true},
    {"chk_full_scr", &isSchemeWidget<CheckBox>, true},
    {"chk_cursor", &isSchemeWidget<CheckBox>, true},
    {"prg_cargo", &isSchemeWidget<Progress>, true},
    {"img_lantern", &isSchemeWidget<Image>, true},
    {"ui_sample_tool", &isSchemeWidget<ToolButton>, true},
    {"ui_sample_locked", &isSchemeWidget<Button>, true},
    {"mb_btn_ok", &isSchemeWidget<Button>, true},
    {"mb_btn_cancel", &isSchemeWidget<Button>, true},
};

TEST_F(UiSampleContentTest, EveryNamedWidgetIsThereAndOfItsKind) {
  Window window;
  ASSERT_TRUE(loadInTo(&window, kScheme));
  // 15 sets all four docking bits, 3 for centring across and 12 for centring down.
  EXPECT_EQ(window.dockFlags, 15u);
  for (const Part& part : kParts) {
    SCOPED_TRACE(part.name);
    Widget* widget = window.findChild(part.name);
    // Fatal on purpose, because the lines below dereference the widget.
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(part.isKind(widget));
    if (part.sized) {
      // The product is zero as soon as either side is, so one comparison catches a missing width
      // or height.
      EXPECT_GT(widget->width * widget->height, 0);
    }
  }
  // The table shows only that mb_btn_ok is a Button; this rules out the more specific ToolButton
  // kind.
  EXPECT_FALSE(isSchemeWidget<ToolButton>(window.findChild("mb_btn_ok")));
  EXPECT_EQ(dynamic_cast<Button*>(window.findChild("ui_sample_locked"))->getState(),
            Button::kDisabled);
  EXPECT_EQ(window.findChild("img_lantern")->tooltip,
            localization::getString("ui_sample_lantern_tip"));
}

TEST_F(UiSampleContentTest, DragsComeBeforeTheButtonsThatCouldTakeTheirRelease) {
  Window window;
  ASSERT_TRUE(loadInTo(&window, kScheme));
  const std::vector<Widget*>& children = window.getChildren();
  // Gives the position among the window's direct children. A missing name yields the child count,
  // which is below no other index, so a drag widget that is absent fails the comparison.
  auto index = [&](const char* name) {
    for (size_t i = 0; i < children.size(); ++i) {
      if (children[i]->name == String(name)) return i;
    }
    return children.size();
  };
  // Checks all 18 pairs of three drag widgets and six possible takers. Child order matters here
  // because a button placed earlier could take the mouse release that should end a drag.
  for (const char* drag : {"sld_music", "sld_sounds", "scr_sample"}) {
    for (const char* taker : {"chk_full_scr", "chk_cursor", "ui_sample_tool", "ui_sample_locked",
                              "mb_btn_ok", "mb_btn_cancel"}) {
      EXPECT_LT(index(drag), index(taker)) << drag << " after " << taker;
    }
  }
}

TEST_F(UiSampleContentTest, CaptionsAndTheTooltipExistInEveryLanguage) {
  for (const char* language : {"EN", "DE"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(loadTexts(language));
    ASSERT_EQ(localization::getLanguage(), String(language));
    Window window;
    ASSERT_TRUE(loadInTo(&window, kScheme));
    // The tooltip key is listed by hand, as it is not the name of a child; the caption keys
    // gathered below are.
    std::vector<const char*> keys = {"ui_sample_lantern_tip"};
    for (const Widget* child : window.getChildren()) {
      auto* text = dynamic_cast<const Text*>(child);
      auto* button = dynamic_cast<const Button*>(child);
      // Widgets of these kinds without a text block or caption show no text, so their names are
      // not expected as keys.
      if ((text && text->getTextBlock()) || (button && button->getCaption())) {
        keys.push_back(child->name.c_str());
      }
    }
    // The title, five labels, four buttons and the tooltip.
    EXPECT_EQ(keys.size(), 11u);
    // The keys point into the names of the window's children, so the window must stay alive until
    // this loop ends.
    for (const char* key : keys) {
      // Two checks, since a key can be present with an empty text for one language.
      EXPECT_TRUE(localization::hasString(key)) << key;
      EXPECT_FALSE(localization::getString(key).isEmpty()) << key;
    }
  }
}

}  // namespace
}  // namespace kavrion::ui::test
