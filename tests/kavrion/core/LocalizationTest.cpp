// The localised text table: column choice, key rules, unescaping, the fallbacks and
// localised paths; and the demo content's own table.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/HashBasedProvider.h"
#include "support/MemoryTestFile.h"

namespace kavrion::localization {
namespace {

using test::MemoryTestFile;

// Names only: enough for exists.
class NamesProvider : public filesystem::HashBasedProvider {
 public:
  // The items carry names without contents. The base class can answer an existence query from
  // them, while open below gives nothing to read.
  NamesProvider(std::initializer_list<const char*> names) {
    for (const char* name : names) addItem(new filesystem::HashBasedProviderItem(name));
  }
  // A null here means path lookup has to be decided by whether a name exists, because no file of
  // this provider can be opened.
  filesystem::File* open(const char*) override { return nullptr; }
  void close(filesystem::File* file) override { delete file; }
};

// The text table is global state behind free functions, so a test would otherwise see the texts of
// the one before it. A table stays loaded until unload, and a later load only adds to it.
class LocalizationTest : public ::testing::Test {
 protected:
  // GoogleTest also runs TearDown after a failed ASSERT has left the test body early, so the texts
  // are dropped then too.
  void TearDown() override { unload(); }

  // Loads a CSV text as the game does: a table from the file, then the text table.
  static bool loadText(const std::string& text, const char* language) {
    // The file and the CSV table are locals and end with this call, while the tests query texts
    // afterwards. The text table therefore must not keep pointers into them.
    MemoryTestFile file(text);
    CsvTable table;
    // A parse failure is recorded but does not stop the helper. The returned value is that of load
    // alone, which lets a test expect false for a table that parses but has too few columns.
    EXPECT_TRUE(table.loadFromFile(&file)) << text;
    return load(table, language);
  }

  // Copies the text into a std::string, so that EXPECT_EQ compares characters and prints both
  // sides on failure.
  static std::string textOf(const char* key) { return getString(key).c_str(); }
};

TEST_F(LocalizationTest, ColumnFollowsTheLanguage) {
  const std::string table =
      "LANG_ID;EN;DE;FR\r\n"
      "hello;Hello;Hallo;Bonjour\r\n";
  struct Case {
    const char* language;
    const char* hello;
    const char* chosen;
  };
  // Column 0 holds the keys, so DE is column 2 and the row hello yields Hallo. ES, null, the empty
  // code and lower-case de match no header cell and fall back to EN.
  const Case cases[] = {
      {"DE", "Hallo", "DE"},  {"FR", "Bonjour", "FR"}, {"EN", "Hello", "EN"},
      {"ES", "Hello", "EN"},  {nullptr, "Hello", "EN"}, {"", "Hello", "EN"},
      {"de", "Hello", "EN"},  // codes compare exactly
  };
  for (const Case& c : cases) {
    // A null language must not be streamed as a C string, hence the substitute text.
    SCOPED_TRACE(c.language ? c.language : "(none)");
    ASSERT_TRUE(loadText(table, c.language));
    EXPECT_EQ(textOf("hello"), c.hello);
    EXPECT_TRUE(getLanguage().equals(c.chosen));
    // Needed between cases: the first text of a key stays, so without it the FR case would still
    // read Hallo from the DE case.
    unload();
  }
}

TEST_F(LocalizationTest, ColumnFallbacks) {
  struct Case {
    const char* name;
    std::string table;
    const char* language;
    const char* hello;
    const char* chosen;
  };
  // The order is the exact code, then EN, then column 1. In the duplicate row case the second
  // LANG_ID row has DE in column 1, so the result would be Hello if that row counted. In the empty
  // cell case the asked code is empty and so is the header of column 1, yet EN is chosen.
  const Case cases[] = {
      {"neither the code nor EN: column 1", "LANG_ID;DE;FR\r\nhello;Hallo;Bonjour", "ES",
       "Hallo", "DE"},
      {"two columns: the one language", "LANG_ID;FR\r\nhello;Bonjour", "EN", "Bonjour",
       "FR"},
      {"only the first LANG_ID row counts",
       "LANG_ID;EN;DE\r\nLANG_ID;DE;EN\r\nhello;Hello;Hallo", "DE", "Hallo", "DE"},
      {"no LANG_ID row: column 1, no language", "hello;Hello;Hallo", "DE", "Hello", ""},
      {"empty language cells never match", "LANG_ID;;EN\r\nhello;Leer;Hello", "", "Hello",
       "EN"},
      {"LANG_ID is case-sensitive", "lang_id;EN;DE\r\nhello;Hello;Hallo", "DE", "Hello",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(loadText(c.table, c.language));
    EXPECT_EQ(textOf("hello"), c.hello);
    EXPECT_TRUE(getLanguage().equals(c.chosen)) << getLanguage().c_str();
    unload();
  }
}

TEST_F(LocalizationTest, FirstRowOfAKeyWins) {
  ASSERT_TRUE(loadText("LANG_ID;EN\r\nk;first\r\nk;second\r\n", "EN"));
  EXPECT_EQ(textOf("k"), "first");
  // No unload before this load, so both tables meet: k keeps its text from the first one, and new
  // comes from the second.
  ASSERT_TRUE(loadText("LANG_ID;EN\r\nk;third\r\nnew;added\r\n", "EN"));
  EXPECT_EQ(textOf("k"), "first") << "a second load adds only new keys";
  EXPECT_EQ(textOf("new"), "added");
}

TEST_F(LocalizationTest, RowsWithoutAKeyAreSkipped) {
  ASSERT_TRUE(loadText("LANG_ID;EN\r\n;orphan\r\nk;v\r\n", "EN"));
  EXPECT_FALSE(hasString("")) << "neither the keyless row nor the one after the last break";
  EXPECT_TRUE(hasString("k"));
  // The header row is stored like other rows, so its key can be looked up as well.
  EXPECT_TRUE(hasString("LANG_ID"));
}

TEST_F(LocalizationTest, EmptyAndMissingCellsGiveEmptyTexts) {
  // The row empty has cells without characters, while short ends after its key. Both must count as
  // known keys with an empty text, which differs from the not found text of an unknown key.
  ASSERT_TRUE(loadText("LANG_ID;EN;DE\r\nempty;;\r\nshort\r\n", "DE"));
  EXPECT_TRUE(hasString("empty"));
  EXPECT_EQ(textOf("empty"), "");
  EXPECT_TRUE(hasString("short"));
  EXPECT_EQ(textOf("short"), "");
}

TEST_F(LocalizationTest, TablesOfFewerThanTwoColumnsLoadNothing) {
  // With the key column alone there is no column to take texts from, so load returns false and
  // stores nothing.
  EXPECT_FALSE(loadText("LANG_ID\r\nk\r\n", "EN"));
  EXPECT_FALSE(hasString("k"));
  EXPECT_EQ(textOf("k"), "not found");
  // A table that was never filled has no columns and is refused in the same way.
  CsvTable empty;
  EXPECT_FALSE(load(empty, "EN"));
}

TEST_F(LocalizationTest, UnescapeTable) {
  // The C++ literals double each backslash. Pairs are read from the left: a backslash, a backslash
  // and n become one backslash and a plain n, not a line break. An unknown escape such as \q keeps
  // its backslash, and so does a single one at the end.
  const std::pair<std::string, std::string> cases[] = {
      {"a\\nb", "a\nb"},      {"\\t", "\t"},        {"\\r\\n", "\r\n"},
      {"\\\\", "\\"},         {"\\q", "\\q"},        {"\\\\n", "\\n"},
      {"\\\\\\n", "\\\n"},    {"end\\", "end\\"},    {"\\", "\\"},
      {"", ""},               {"100%\\t%1", "100%\t%1"},
  };
  for (const auto& [escaped, expected] : cases) {
    std::string text = escaped;
    // unescape rewrites the buffer in place and returns the new length. That works because an
    // escape never grows: two characters become one or stay two.
    uint32_t n = unescape(text.data(), static_cast<uint32_t>(text.size()));
    // The std::string still has its old size, so only the first n characters are the result.
    EXPECT_EQ(text.substr(0, n), expected) << escaped;
    // Reads up to the first zero byte. For a shortened text this matches only if unescape wrote a
    // terminator at n.
    EXPECT_EQ(text.c_str(), expected) << escaped << ": terminated";
  }
}

TEST_F(LocalizationTest, TextsAreUnescapedOnLoad) {
  // The cell ends in three backslashes and q. The first two become one backslash, and the unknown
  // \q stays as it is, which leaves two backslashes before the q.
  ASSERT_TRUE(loadText("LANG_ID;EN\r\nk;Line one\\nline two\\\\\\q\r\n", "EN"));
  EXPECT_EQ(textOf("k"), "Line one\nline two\\\\q");
  // The stored length must be the one after unescaping, not that of the raw cell.
  EXPECT_EQ(getString("k").length(), std::string("Line one\nline two\\\\q").size());
}

TEST_F(LocalizationTest, MissingKeysGiveTheNotFoundText) {
  EXPECT_EQ(textOf("anything"), "not found") << "before any load";
  EXPECT_FALSE(hasString("anything"));
  EXPECT_TRUE(getLanguage().isEmpty());
  EXPECT_TRUE(getMagnitudeSeparator().isEmpty());
  ASSERT_TRUE(loadText("LANG_ID;EN\r\nk;v\r\n", "EN"));
  EXPECT_EQ(textOf("missing"), "not found");
  // Compares addresses, not characters: both misses return a reference to the same object.
  EXPECT_EQ(&getString("missing"), &getString("other")) << "one shared text";
  EXPECT_FALSE(hasString("K")) << "keys are case-sensitive";
}

TEST_F(LocalizationTest, MagnitudeSeparatorFollowsTheColumn) {
  const std::string table =
      "LANG_ID;EN;DE\r\n"
      "numbers_magnitude_separator;,;.\r\n";
  ASSERT_TRUE(loadText(table, "DE"));
  EXPECT_TRUE(getMagnitudeSeparator().equals("."));
  unload();
  ASSERT_TRUE(loadText(table, "EN"));
  EXPECT_TRUE(getMagnitudeSeparator().equals(","));
  unload();
  // Without the separator row the result is empty. The not found text must not come through here,
  // or it would be put between digit groups.
  ASSERT_TRUE(loadText("LANG_ID;EN\r\n", "EN"));
  EXPECT_TRUE(getMagnitudeSeparator().isEmpty());
}

// Adds a registered provider to the fixture, so that the existence of a localised file can be
// controlled by name.
class LocalizedPathTest : public LocalizationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(filesystem::addProvider(&provider_)); }
  void TearDown() override {
    // Unregisters the provider while it still exists. It is a member and is destroyed with the
    // fixture, after which a registered pointer would dangle.
    filesystem::removeProvider(&provider_);
    // This override replaces the base version, so the unload there has to be called explicitly.
    LocalizationTest::TearDown();
  }

  // a.fnt exists in the DE folder and in the common one, b.fnt only in the common one.
  NamesProvider provider_{"localized/DE/fonts/a.fnt", "localized/fonts/a.fnt",
                          "localized/fonts/b.fnt"};
};

TEST_F(LocalizedPathTest, LanguageFolderWhenTheFileIsThere) {
  // A header row alone is enough, since the path depends on the chosen language and not on texts.
  ASSERT_TRUE(loadText("LANG_ID;EN;DE\r\n", "DE"));
  EXPECT_STREQ(getLocalizedPath("fonts/a.fnt").c_str(), "localized/DE/fonts/a.fnt");
  EXPECT_STREQ(getLocalizedPath("fonts/b.fnt").c_str(), "localized/fonts/b.fnt");
  // With the file in neither folder the common path is still returned, so a result does not prove
  // that the file exists.
  EXPECT_STREQ(getLocalizedPath("fonts/none.fnt").c_str(), "localized/fonts/none.fnt");
}

TEST_F(LocalizedPathTest, NoLanguageNoLanguageFolder) {
  EXPECT_STREQ(getLocalizedPath("fonts/a.fnt").c_str(), "localized/fonts/a.fnt")
      << "before any load";
  // The load succeeds with column 1, but the language stays empty although DE was asked for, so no
  // language folder is tried.
  ASSERT_TRUE(loadText("k;v\r\n", "DE"));
  EXPECT_STREQ(getLocalizedPath("fonts/a.fnt").c_str(), "localized/fonts/a.fnt")
      << "a table without LANG_ID";
}

// The demo content's own table: both columns complete, and every key the start-up
// and its error boxes look up.
TEST_F(LocalizationTest, ContentTableHasEveryTextInEveryLanguage) {
  // Binary mode keeps the line breaks as they are in the file, so the parser sees the real bytes
  // on each platform.
  std::ifstream in(ORVU_TEST_SOURCE_DIR "/content/localization/localized/strings.csv",
                   std::ios::binary);
  ASSERT_TRUE(in) << "content/localization/localized/strings.csv";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  MemoryTestFile file(bytes.str());
  CsvTable table;
  ASSERT_TRUE(table.loadFromFile(&file));
  // Keys plus at least two language columns.
  ASSERT_GE(table.getColumnCount(), 3u);
  for (uint32_t row = 0; row < table.getRowCount(); ++row) {
    const char* key = nullptr;
    ASSERT_TRUE(table.getCell(0, row, key));
    // load skips rows without a key, so they need no texts.
    if (key[0] == 0) continue;
    for (uint32_t column = 1; column < table.getColumnCount(); ++column) {
      const char* text = nullptr;
      ASSERT_TRUE(table.getCell(column, row, text));
      // An empty cell would load as an empty text instead of falling back to another language, so
      // gaps have to be caught here.
      EXPECT_NE(text[0], 0) << key << " in column " << column;
    }
  }
  for (const char* language : {"EN", "DE"}) {
    ASSERT_TRUE(load(table, language));
    EXPECT_TRUE(getLanguage().equals(language));
    for (const char* key : {"app_name", "app_error", "low_videocard", "file_notfound",
                            "file_damaged", "game_error_text", "profile_error", "save_error",
                            "wnd_warning_hndl", "wnd_cant_set_window_mode_text",
                            "numbers_magnitude_separator"}) {
      EXPECT_TRUE(hasString(key)) << language << ": " << key;
    }
    for (const char* key : {"file_notfound", "file_damaged"}) {
      // find gives -1 when the token is absent, so a translation that drops or alters the token
      // fails here.
      EXPECT_NE(getString(key).find("%FILENAME%"), -1) << language << ": " << key;
    }
    EXPECT_NE(getString("save_error").find("%FOLDER%"), -1) << language;
    // Without this the EN texts would stay, and the DE pass would check them a second time.
    unload();
  }
}

}  // namespace
}  // namespace kavrion::localization
