#pragma once
// What the scheme tests share: the fixture files of tests/kavrion/ui/schemes, the
// scroll bar's atlas and the text table they name, and a tree written as text.
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "ScrollAtlas.h"
#include "kavrion/ui/Widget.h"
#include "kavrion/ui/Window.h"
#include "support/UiFixture.h"

namespace kavrion::ui::test {

// A game window: derived from the toolkit's window, as every window of the game is.
class GameWindow : public Window {};

inline std::string fixtureText(const char* name) {
  std::ifstream in(std::string(ORVU_TEST_SOURCE_DIR) + "/tests/kavrion/ui/schemes/" + name,
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tree as a scheme document's text, with the declaration and two-blank indents.
inline std::string savedText(const Widget& root) {
  pugi::xml_document document;
  root.save(document);
  std::ostringstream text;
  document.save(text, "  ");
  return text.str();
}

class SchemeFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    putAtlas(kScrollAtlas, kScrollAtlasWidth, kScrollAtlasHeight, kScrollAtlasDescription);
    ASSERT_TRUE(loadTexts("LANG_ID;EN\ntip_root;Root tip\n"));
    putScheme("interface/schemes/nested.xml", fixtureText("nested.xml"));
    lines().clear();
  }
};

}  // namespace kavrion::ui::test
