// Fuzz target for the localised text table: the bytes as "strings.csv" are read
// into a CSV table, every cell is read, the table is loaded as the game does and
// every key is looked up, then the text table is unloaded.
#include <cstring>

#include "FuzzSupport.h"
#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Localization.h"
#include "support/MemoryTestFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kavrion;
  fuzz::quietLog();
  test::MemoryTestFile file(fuzz::bytesOf(data, size), "localized/strings.csv");
  CsvTable table;
  fuzz::LogMark mark;
  if (!table.loadFromFile(&file)) {
    fuzz::check(table.getRowCount() == 0 && table.getColumnCount() == 0,
                "a refused table kept cells");
    fuzz::check(mark.logged(), "a refused table without a diagnostic");
    return 0;
  }
  const uint32_t rows = table.getRowCount(), columns = table.getColumnCount();
  size_t total = 0;
  const char* text = nullptr;
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < columns; ++c) {
      fuzz::check(table.getCell(c, r, text) && text, "a cell inside the table has no text");
      total += std::strlen(text);
    }
  }
  fuzz::check(total <= size, "the cells hold more text than the file");
  fuzz::check(!table.getCell(columns, 0, text) && !table.getCell(0, rows, text),
              "a cell outside the table");
  if (localization::load(table, "DE")) {
    for (uint32_t r = 0; r < rows; ++r) {
      if (!table.getCell(0, r, text) || !*text) continue;
      fuzz::check(localization::hasString(text), "a loaded key is missing");
      localization::getString(text).length();
    }
    localization::getString("no such key");
    localization::getLanguage();
    localization::getMagnitudeSeparator();
    String path = localization::getLocalizedPath("fonts/adlibbt64.fnt");
    fuzz::check(path.length() > 0, "an empty localised path");
  }
  localization::unload();
  return 0;
}
