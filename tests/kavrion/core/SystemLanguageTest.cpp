// The text table as the game loads it, with the language the system reports: a
// folder provider on this test's folder, "localized/strings.csv" read through the
// registry, the column of os::getSystemLanguage. CTest runs it once per LANG value
// and says what to expect in ORVU_EXPECT_SYSTEM and ORVU_EXPECT_COLUMN.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/filesystem/Path.h"
#include "kavrion/filesystem/StorageProvider.h"
#include "kavrion/os/Os.h"

namespace kavrion::localization {
namespace {

const char* greetingOf(const std::string& column) {
  if (column == "DE") return "Hallo aus der Tabelle";
  if (column == "FR") return "Bonjour de la table";
  return "Hello from the table";
}

bool loadFromRegistry() {
  String name("localized/strings.csv");
  filesystem::fixSlashes(name);
  filesystem::File* file = filesystem::open(name);
  if (!file) return false;
  CsvTable table;
  bool read = table.loadFromFile(file);
  filesystem::close(file);
  return read && load(table, os::getSystemLanguage());
}

TEST(SystemLanguage, ChoosesTheTableColumn) {
  const char* system = std::getenv("ORVU_EXPECT_SYSTEM");
  const char* column = std::getenv("ORVU_EXPECT_COLUMN");
  if (!system || !column) GTEST_SKIP() << "run by CTest with LANG set";

  os::init();
  EXPECT_STREQ(os::getSystemLanguage(), system);
  filesystem::StorageProvider folder(String(ORVU_TEST_BINARY_DIR "/text_language"));
  ASSERT_TRUE(filesystem::addProvider(&folder));
  ASSERT_TRUE(loadFromRegistry());

  EXPECT_STREQ(getLanguage().c_str(), column);
  EXPECT_STREQ(getString("greeting").c_str(), greetingOf(column));
  std::string fontPath = std::string(column) == "DE" ? "localized/DE/fonts/test.fnt"
                                                     : "localized/fonts/test.fnt";
  EXPECT_STREQ(getLocalizedPath("fonts/test.fnt").c_str(), fontPath.c_str());

  unload();
  filesystem::removeProvider(&folder);
  os::shutdown();
}

}  // namespace
}  // namespace kavrion::localization
