// The CSV reader: cells, quotes, line breaks and row shapes as files give them, and
// what malformed input does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrion/core/CsvTable.h"
#include "kavrion/core/Log.h"
#include "support/MemoryTestFile.h"

namespace kavrion {
namespace {

using test::MemoryTestFile;
using Rows = std::vector<std::vector<std::string>>;

// Reads the whole table through getCell, which takes the column before the row. A null text is
// turned into a visible marker, because building a std::string from null is undefined behaviour.
Rows cellsOf(const CsvTable& table) {
  Rows rows;
  for (uint32_t r = 0; r < table.getRowCount(); ++r) {
    rows.emplace_back();
    for (uint32_t c = 0; c < table.getColumnCount(); ++c) {
      const char* text = nullptr;
      EXPECT_TRUE(table.getCell(c, r, text));
      rows.back().push_back(text ? text : "(null)");
    }
  }
  return rows;
}

std::string g_lastLog;
// Keeps the newest line only, so a test that compares it relies on the expected message being the
// last one logged.
void keepLog(const char* line) { g_lastLog = line; }

class CsvTableTest : public ::testing::Test {
 protected:
  // Tests that set the hook do not remove it themselves; doing it here also covers a test that an
  // ASSERT ends early.
  void TearDown() override { setLogHook(nullptr); }
};

// The first row sets the column count for the whole table: later rows lose their surplus cells and
// are filled up with empty ones. A quoted part replaces the text before it in the same cell, so
// ab"cd" reads as cd.
TEST_F(CsvTableTest, FilesParseIntoCells) {
  struct Case {
    const char* name;
    std::string text;
    Rows expected;
  };
  // Files end with the terminating zero byte loadFromFile adds, so a final line
  // break is followed by one more (empty) row.
  const Case cases[] = {
      {"one row without a break", "k;EN;DE", {{"k", "EN", "DE"}}},
      {"final break", "a;b\r\nc;d\r\n", {{"a", "b"}, {"c", "d"}, {"", ""}}},
      {"byte-order mark", "\xEF\xBB\xBF" "a;b\r\nc;d", {{"a", "b"}, {"c", "d"}}},
      {"quoted separator", "a;\"b;c\";d", {{"a", "b;c", "d"}}},
      {"quoted breaks", "a;\"x\r\ny\ny\";z\r\nk;v;w", {{"a", "x\r\ny\ny", "z"}, {"k", "v", "w"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\";x", {{"say \"hi\"", "x"}}},
      {"doubled quote ends a cell", "\"a\"\"\";b", {{"a\"", "b"}}},
      {"text before a quote", "ab\"cd\";e", {{"cd", "e"}}},
      {"quote inside a cell", "ab\"c;d\"", {{"c;d"}}},
      {"quoted last cell", "k;\"v\"", {{"k", "v"}}},
      {"unclosed quote", "a;\"bc\r\nd", {{"a", "bc\r\nd"}}},
      {"quote before a break", "\"a\"\r\nb", {{"a"}, {"b"}}},
      {"extra cells ignored", "k;v\r\na;b;c;d\r\ne;f", {{"k", "v"}, {"a", "b"}, {"e", "f"}}},
      {"missing cells empty", "k;v;w\r\na\r\nb;c", {{"k", "v", "w"}, {"a", "", ""}, {"b", "c", ""}}},
      {"lone CR and LF", "a\rb\nc", {{"a"}, {"b"}, {"c"}}},
      {"LF CR is two breaks", "a\n\rb", {{"a"}, {""}, {"b"}}},
      {"empty cells", ";;", {{"", "", ""}}},
      {"empty file", "", {{""}}},
      {"UTF-8 text", "k;Gr\xC3\xBC\xC3\x9F" "e", {{"k", "Gr\xC3\xBC\xC3\x9F" "e"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryTestFile file(c.text);
    CsvTable table;
    ASSERT_TRUE(table.loadFromFile(&file));
    EXPECT_EQ(cellsOf(table), c.expected);
  }
}

// The offset in the message counts from the start of the text. In a;"b"c;d the closing quote is at
// 4 and the c after it at 5. A null log means that some message must appear but its wording is not
// compared. In the last case 3000 separators make 3001 cells and 3000 breaks make 3001 rows, about
// nine million cells.
TEST_F(CsvTableTest, MalformedInputFailsWithADiagnosticAndAnEmptyTable) {
  struct Case {
    const char* name;
    std::string text;
    const char* log;
  };
  const Case cases[] = {
      {"letter after a closing quote", "a;\"b\"c;d",
       "kavrion::CsvTable::parse: a closing quote is followed by byte 0x63 at offset 5"},
      {"blank after a closing quote", "k;v\r\n\"x\" ;y",
       "kavrion::CsvTable::parse: a closing quote is followed by byte 0x20 at offset 8"},
      {"quote after a closing quote", "\"a\"\"b\"\"\"x", nullptr},
      {"too many cells", std::string(3000, ';') + std::string(3000, '\n'),
       "kavrion::CsvTable::parse: 3001 columns by 3001 rows is too large a table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setLogHook(keepLog);
    // Emptied for each case, so the final check cannot pass on a message left by the case before.
    g_lastLog.clear();
    MemoryTestFile file(c.text);
    CsvTable table;
    EXPECT_FALSE(table.loadFromFile(&file));
    EXPECT_EQ(table.getRowCount(), 0u);
    EXPECT_EQ(table.getColumnCount(), 0u);
    // Starts as a non-null value to show that a failing getCell writes null and does not just
    // leave the argument alone.
    const char* text = "x";
    EXPECT_FALSE(table.getCell(0, 0, text));
    EXPECT_EQ(text, nullptr);
    if (c.log) {
      EXPECT_EQ(g_lastLog, c.log);
    }
    EXPECT_FALSE(g_lastLog.empty());
  }
}

// The seed is fixed, so each run tries the same 200 texts. Either outcome of a load is accepted;
// what matters is that a table which did load gives a readable text for each of its cells.
TEST_F(CsvTableTest, ArbitraryBytesNeverBreakTheReader) {
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 64; ++i) {
      seed = seed * 214013 + 2531011;
      const char alphabet[] = {'a', ';', '"', '\r', '\n', '\0', '\\', char(0xEF)};
      // Appending a char keeps zero bytes inside the text, since std::string counts its length and
      // does not stop at them.
      text += alphabet[(seed >> 16) % sizeof alphabet];
    }
    MemoryTestFile file(text);
    CsvTable table;
    if (!table.loadFromFile(&file)) continue;
    cellsOf(table);
  }
}

// Each doubled quote shortens the text by one byte; moving the whole rest of the
// text each time would take minutes here.
TEST_F(CsvTableTest, ManyDoubledQuotesParseQuickly) {
  // The 800,000 quote characters between the outer quotes must shrink to 400,000 in the cell. The
  // row after it shows that parsing goes on at the right place once the text has been shortened.
  const size_t quotes = 400000;
  std::string text = "k;\"";
  for (size_t i = 0; i < quotes; ++i) text += "\"\"";
  text += "\"\r\nnext;row";
  MemoryTestFile file(text);
  CsvTable table;
  ASSERT_TRUE(table.loadFromFile(&file));
  const char* cell = nullptr;
  ASSERT_TRUE(table.getCell(1, 0, cell));
  EXPECT_EQ(std::string(cell), std::string(quotes, '"'));
  ASSERT_TRUE(table.getCell(1, 1, cell));
  EXPECT_STREQ(cell, "row");
}

TEST_F(CsvTableTest, LoadFromFileReadsFromTheStartAndKeepsItsBuffer) {
  CsvTable table;
  {
    MemoryTestFile file("k;v\r\nx;y");
    // Leaves the file position at the end, so the load succeeds only if it goes back to the start
    // itself. The file is then destroyed before the cells are read, so the table must not depend
    // on it.
    ASSERT_TRUE(file.seek(file.getSize()));
    ASSERT_TRUE(table.loadFromFile(&file));
  }
  EXPECT_EQ(cellsOf(table), (Rows{{"k", "v"}, {"x", "y"}}));
  const char* text = nullptr;
  // Column 2 and row 2 are each one past the last valid index of this two by two table.
  EXPECT_FALSE(table.getCell(2, 0, text));
  EXPECT_FALSE(table.getCell(0, 2, text));
}

TEST_F(CsvTableTest, LoadFromFileFailures) {
  setLogHook(keepLog);
  CsvTable table;
  EXPECT_FALSE(table.loadFromFile(nullptr));
  MemoryTestFile good("a;b");
  // Fills the table first, so the row count of 0 at the end proves that the failed load dropped
  // the old content.
  ASSERT_TRUE(table.loadFromFile(&good));
  MemoryTestFile unreadable("a;b", "localized/strings.csv");
  unreadable.failReads = true;
  EXPECT_FALSE(table.loadFromFile(&unreadable));
  EXPECT_EQ(g_lastLog,
            "kavrion::CsvTable::loadFromFile: failed to read 'localized/strings.csv'");
  EXPECT_EQ(table.getRowCount(), 0u) << "a failed load leaves the table empty";
}

TEST_F(CsvTableTest, ParseWorksInPlaceOnATerminatedText) {
  std::string text = "a;\"b\"\"c\"\r\nd;e\r\n";
  CsvTable table;
  // The size leaves out the string's terminating zero, unlike the buffer that loadFromFile parses.
  // The text is declared before the table and so outlives it, which cells that point into the text
  // need.
  ASSERT_TRUE(table.parse(text.data(), static_cast<uint32_t>(text.size())));
  EXPECT_EQ(cellsOf(table), (Rows{{"a", "b\"c"}, {"d", "e"}}))
      << "without the zero byte a final break adds no row";
}

TEST_F(CsvTableTest, SeparatorCanBeChanged) {
  CsvTable table;
  // Has to come before the load, because the separator is applied while parsing. After it a
  // semicolon is ordinary text, hence the cell d;x.
  table.setSeparator(',');
  MemoryTestFile file("a,\"b,c\",d;x\r\ne,f");
  ASSERT_TRUE(table.loadFromFile(&file));
  EXPECT_EQ(cellsOf(table), (Rows{{"a", "b,c", "d;x"}, {"e", "f", ""}}));
  EXPECT_EQ(table.getSeparator(), ',');
}

TEST_F(CsvTableTest, ClearEmptiesTheTable) {
  CsvTable table;
  MemoryTestFile file("a;b\r\nc;d");
  ASSERT_TRUE(table.loadFromFile(&file));
  table.clear();
  EXPECT_EQ(table.getRowCount(), 0u);
  EXPECT_EQ(table.getColumnCount(), 0u);
  // The same file object is loaded a second time, which relies on loading from the start whatever
  // the position.
  ASSERT_TRUE(table.loadFromFile(&file)) << "and it can be filled again";
  EXPECT_EQ(table.getRowCount(), 2u);
}

// The order is text first, then copy, then the empty string. An empty copy reads just like no
// copy, so a caller never gets null in these states.
TEST(CsvTableCell, ReadsTextThenANonEmptyCopyThenNothing) {
  CsvTable::Cell cell;
  EXPECT_STREQ(cell.read(), "");
  cell.copy = new String("");
  EXPECT_STREQ(cell.read(), "");
  *cell.copy = "copy";
  EXPECT_STREQ(cell.read(), "copy");
  cell.text = "text";
  EXPECT_STREQ(cell.read(), "text");
}

}  // namespace
}  // namespace kavrion
