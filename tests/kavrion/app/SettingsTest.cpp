// The settings store: the line reader, the writer's format and order, typed access
// and the dirty flag, over files held in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kavrion/app/Settings.h"
#include "kavrion/core/Log.h"
#include "support/MemoryTestFile.h"

namespace kavrion::app::settings {
namespace {

using test::MemoryTestFile;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Exercises the settings store through its public functions, with MemoryTestFile in place of a
// file on disk. There is one store for the process, so the fixture creates it before each test and
// destroys it afterwards, and also removes any log hook a test has set. parseText replaces the
// content of the store, saved turns it back into text, and entryCount counts the lines of that
// text. Because saved goes through save, it leaves the store clean, and so does entryCount.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { create(); }
  void TearDown() override {
    destroy();
    setLogHook(nullptr);
  }

  static void parseText(const std::string& text) {
    // The length is passed along, so parse works by size and not by a terminator.
    parse(text.data(), static_cast<uint32_t>(text.size()));
  }

  static std::string saved() {
    MemoryTestFile file;
    EXPECT_TRUE(save(&file));
    return file.bytes;
  }

  // Every entry of the store, found through the file it writes.
  static size_t entryCount() {
    // Each entry is written as one line, so the line ends give the number of entries, as long as
    // no value contains CR LF itself.
    std::string text = saved();
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      ++lines;
    }
    return lines;
  }

  static void setDefaults() {
    setBool("game_cursor", true);
    setFloat("snd_volume", 0.75f);
    setBool("scr_windowed", false);
    setFloat("mus_volume", 0.45f);
    setBool("scr_vsync", false);
  }
};

std::string g_lastLog;
// The hook receives nothing but the line, so the text is copied to a global that the test can read
// after the load.
void keepLog(const char* line) { g_lastLog = line; }

TEST_F(SettingsTest, ParseReadsLinesAsTheFileFormatSays) {
  struct Case {
    const char* text;
    Pairs expected;
  };
  // A name ends at a blank, TAB or '=', and a run of separators counts as one, so "k==v" gives
  // "v". An unquoted value ends at a blank or ';', while a quoted one keeps both and ends at the
  // next quote or the line's end. A name that runs to the end of the line without a separator or
  // closing quote makes no entry; "name " makes one with an empty value. A line starting with ';'
  // or '[' is skipped.
  const Case cases[] = {
      {"volume = \"a; b\"", {{"volume", "a; b"}}},
      {"volume = a b", {{"volume", "a"}}},
      {"volume=1;x", {{"volume", "1"}}},
      {"snd_volume\t= 0.75\r\n", {{"snd_volume", "0.75"}}},
      {"k==v", {{"k", "v"}}},
      {"name", {}},
      {"name =", {{"name", ""}}},
      {"name ", {{"name", ""}}},
      {"=value", {}},
      {"", {}},
      {"; a = 1", {}},
      {"[game]\nkey = v", {{"key", "v"}}},
      {"[game] = x", {}},
      {"  ;x = 1", {{"x", "1"}}},  // only a first ';' makes a comment
      {"a = \"x\"y z", {{"a", "x"}}},
      {"a = x\"y", {{"a", "x\"y"}}},
      {"a = \"\"", {{"a", ""}}},
      {"\"my key\" = v", {{"my key", "v"}}},
      {"msg = \"hello world", {{"msg", "hello world"}}},
      {"\"unclosed name", {}},
      {"\"name\"", {{"name", ""}}},
      {"a 1\r\nb 2", {{"a", "1"}, {"b", "2"}}},
      {"a 1\n\rb 2", {{"a", "1"}, {"b", "2"}}},
      {"a 1\rb 2\r", {{"a", "1"}, {"b", "2"}}},
      {"a 1\nb 2\n", {{"a", "1"}, {"b", "2"}}},
      {"a 1\r\n\r\n\n\nb 2", {{"a", "1"}, {"b", "2"}}},
      {"a \"1\r\nb 2", {{"a", "1"}, {"b", "2"}}},  // lines split before quotes count
      {"dup = 1\ndup = 2", {{"dup", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    set("default_key", "x");
    // The key set just before must be gone afterwards: parse replaces the store and does not add
    // to it.
    parseText(c.text);
    for (const auto& [name, value] : c.expected) {
      const String* stored = getValue(name.c_str());
      ASSERT_NE(stored, nullptr) << name;
      EXPECT_EQ(std::string(stored->c_str()), value);
    }
    // The loop above finds only missing or wrong entries; the count finds those that should not
    // exist.
    EXPECT_EQ(entryCount(), c.expected.size());
    EXPECT_EQ(getValue("default_key"), nullptr);
    EXPECT_FALSE(isDirty());
  }
}

TEST_F(SettingsTest, ParseStopsAtTheGivenLength) {
  const char text[] = "a = 1\nb = 2";
  // Five characters are exactly "a = 1"; the rest of the array must not be read as settings.
  parse(text, 5);
  ASSERT_NE(getValue("a"), nullptr);
  EXPECT_TRUE(getValue("a")->equals("1"));
  EXPECT_EQ(getValue("b"), nullptr);
}

TEST_F(SettingsTest, DirtyFlagFollowsChanges) {
  EXPECT_FALSE(isDirty());
  set("a", "1");
  EXPECT_TRUE(isDirty()) << "a new key";
  MemoryTestFile file;
  ASSERT_TRUE(save(&file));
  // A successful save clears the flag, and setting the same text again must not raise it, or each
  // start would write the file for nothing.
  EXPECT_FALSE(isDirty()) << "saved";
  set("a", "1");
  EXPECT_FALSE(isDirty()) << "the same text again";
  // This stores "true" over "1". The flag compares texts, not meanings.
  setBool("a", true);
  EXPECT_TRUE(isDirty()) << "other text";
  parseText("a 1");
  EXPECT_FALSE(isDirty()) << "read from the file";
  set("b", "");
  EXPECT_TRUE(isDirty()) << "a new key with an empty value";
  clear();
  EXPECT_FALSE(isDirty()) << "cleared";
  set("c", "3");
  // Creating over an existing store starts from nothing: both the key and the dirty flag are
  // dropped.
  create();
  EXPECT_FALSE(isDirty()) << "created again";
  EXPECT_EQ(getValue("c"), nullptr);
}

TEST_F(SettingsTest, GetBoolIsTrueOnlyForTrueInAnyCase) {
  // The whole text has to match apart from case, so neither a prefix such as "tru" nor a longer
  // word such as "truex" counts.
  const std::pair<const char*, bool> cases[] = {
      {"true", true}, {"TRUE", true}, {"True", true}, {"tRuE", true}, {"1", false},
      {"yes", false}, {"", false},    {"truex", false}, {"tru", false}, {"false", false},
  };
  for (const auto& [value, expected] : cases) {
    set("flag", value);
    EXPECT_EQ(getBool("flag"), expected) << value;
  }
  EXPECT_FALSE(getBool("missing"));
}

TEST_F(SettingsTest, GetFloatReadsTheLeadingDecimalNumber) {
  // Reading stops at the first character that doesn't fit: "0x10" gives 0, and "1e" gives 1
  // because an exponent without digits is ignored. Unlike strtof, it skips no leading blank and
  // knows neither hexadecimal nor "inf".
  const std::pair<const char*, float> cases[] = {
      {"0.5x", 0.5f},   {"abc", 0.0f},  {"-2.5", -2.5f},   {"+3", 3.0f},
      {"1e+6", 1e6f},   {"1.5e-3", 0.0015f}, {".5", 0.5f}, {"5.", 5.0f},
      {"1e", 1.0f},     {"2e+", 2.0f},  {"0x10", 0.0f},    {" 1", 0.0f},
      {"-", 0.0f},      {".", 0.0f},    {"inf", 0.0f},     {"", 0.0f},
      {"0.45", 0.45f},
  };
  for (const auto& [value, expected] : cases) {
    set("number", value);
    // The comparison is exact, so "0.45" must give the very float that the literal 0.45f has.
    EXPECT_EQ(getFloat("number"), expected) << value;
  }
  EXPECT_EQ(getFloat("missing"), 0.0f);
}

TEST_F(SettingsTest, TypedSettersWriteTheEngineTexts) {
  setFloat("f", 0.75f);
  EXPECT_TRUE(getValue("f")->equals("0.75"));
  setFloat("f", 1e6f);
  // The exponent has no leading zero, where printf with %g would write 1e+06.
  EXPECT_TRUE(getValue("f")->equals("1e+6"));
  setFloat("f", -2.5f);
  EXPECT_TRUE(getValue("f")->equals("-2.5"));
  setBool("b", false);
  EXPECT_TRUE(getValue("b")->equals("false"));
  setUserProfile(-12345);
  // The profile is an ordinary entry under this key, so it is saved, loaded and replaced like the
  // others.
  EXPECT_TRUE(getValue("user_profile")->equals("-12345"));
  EXPECT_EQ(getUserProfile(), -12345);
}

TEST_F(SettingsTest, GetUserProfileReadsLeadingDigits) {
  EXPECT_EQ(getUserProfile(), 0) << "missing";
  // Numbers outside the 32-bit range are clamped to its nearest end; text without leading digits
  // reads as 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"40312", 40312}, {"-7x", -7},         {"+5", 5},  {"", 0},
      {"abc", 0},       {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},
  };
  for (const auto& [value, expected] : cases) {
    set("user_profile", value);
    EXPECT_EQ(getUserProfile(), expected) << value;
  }
}

TEST_F(SettingsTest, MissingKeysReadAsFalseAndZeroAfterAFileWithoutThem) {
  setDefaults();
  setUserProfile(77);
  // Defaults are not merged with a file: what the file lacks is gone, and the getters fall back to
  // false and zero.
  parseText("other = 1\r\n");
  EXPECT_EQ(getValue("snd_volume"), nullptr);
  EXPECT_FALSE(getBool("game_cursor"));
  EXPECT_EQ(getFloat("snd_volume"), 0.0f);
  EXPECT_EQ(getUserProfile(), 0);
}

TEST_F(SettingsTest, SaveWritesTheDefaultsByteForByteInBucketOrder) {
  setDefaults();
  // This happens to be the order in which setDefaults sets the names, but it comes from the
  // buckets. A change to the hash or the number of buckets would reorder the file and break this
  // text.
  EXPECT_EQ(saved(),
            "game_cursor\t= true\r\n"
            "snd_volume\t= 0.75\r\n"
            "scr_windowed\t= false\r\n"
            "mus_volume\t= 0.45\r\n"
            "scr_vsync\t= false\r\n");
  EXPECT_FALSE(isDirty());
}

TEST_F(SettingsTest, SaveOrdersByBucketThenNewestFirst) {
  // "alpha" and "key2" share bucket 10, "beta" is in bucket 3.
  set("alpha", "1");
  set("beta", "2");
  set("key2", "3");
  // Bucket 3 comes before bucket 10; within bucket 10, key2 was set after alpha and so comes
  // first.
  EXPECT_EQ(saved(), "beta\t= 2\r\nkey2\t= 3\r\nalpha\t= 1\r\n");
}

TEST_F(SettingsTest, SaveOfOneEntryIsNineteenBytes) {
  set("snd_volume", "0.75");
  EXPECT_EQ(saved(), "snd_volume\t= 0.75\r\n");
  // 10 for the name, 1 for TAB, 2 for "= ", 4 for the value and 2 for CR LF.
  EXPECT_EQ(saved().size(), 19u);
}

TEST_F(SettingsTest, SaveQuotesValuesWithSeparators) {
  // A blank, TAB, ';' or '=' puts quotes around the value. A quote character alone does not, an
  // empty value is written as nothing, and "%1" stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "k\t= plain\r\n"},     {"a b", "k\t= \"a b\"\r\n"},
      {"a;b", "k\t= \"a;b\"\r\n"},     {"a=b", "k\t= \"a=b\"\r\n"},
      {"a\tb", "k\t= \"a\tb\"\r\n"},   {"", "k\t= \r\n"},
      {"a\"b", "k\t= a\"b\r\n"},       {"100%1 %2", "k\t= \"100%1 %2\"\r\n"},
  };
  for (const auto& [value, line] : cases) {
    clear();
    set("k", value);
    EXPECT_EQ(saved(), line) << value;
  }
}

TEST_F(SettingsTest, SavedValuesReadBack) {
  // No value here holds both a separator and a quote, the combination that doesn't come back
  // whole.
  const char* values[] = {"plain", "a b", "x;y=z", "", "a\"b", "%1"};
  for (const char* value : values) {
    clear();
    set("k", value);
    set("%2", "v");  // a name that looks like a placeholder is written as it is
    std::string text = saved();
    parseText(text);
    ASSERT_NE(getValue("k"), nullptr) << value;
    EXPECT_TRUE(getValue("k")->equals(value)) << value;
    ASSERT_NE(getValue("%2"), nullptr) << text;
    EXPECT_TRUE(getValue("%2")->equals("v")) << text;
  }
}

TEST_F(SettingsTest, QuotedValueReadsBackToItsFirstQuote) {
  set("k", "say \"hi\" now");
  std::string text = saved();
  EXPECT_EQ(text, "k\t= \"say \"hi\" now\"\r\n");
  parseText(text);
  // The blanks put quotes around the value and the inner quotes are written unchanged, so the
  // reader takes the first inner one as the end. The blank before it stays.
  EXPECT_TRUE(getValue("k")->equals("say "));
}

TEST_F(SettingsTest, LinesOfAnyLengthAreWrittenWholeAndReadBack) {
  // "k", TAB, "= " and CR LF make 6 bytes around an unquoted value: 505 is the
  // longest line of the fixed buffer, 506 the first that is not.
  for (uint32_t length : {505u, 506u, 507u, 600u, 20000u}) {
    clear();
    std::string value(length, 'v');
    set("k", value.c_str());
    set("short", "1");
    std::string text = saved();
    // The short line adds 11: 5 for the name, 1 for TAB, 2 for "= ", 1 for the value and 2 for CR
    // LF. A value of 505 therefore gives 522 bytes.
    EXPECT_EQ(text.size(), length + 6 + 11) << length;  // and "short\t= 1\r\n"
    EXPECT_NE(text.find("k\t= " + value + "\r\n"), std::string::npos) << length;
    parseText(text);
    ASSERT_NE(getValue("k"), nullptr);
    EXPECT_EQ(std::string(getValue("k")->c_str()), value) << length;
    EXPECT_TRUE(getValue("short")->equals("1"));
  }
  clear();
  std::string quoted(600, 'q');
  // A single blank forces the quotes, so this line is both long and quoted.
  quoted[300] = ' ';
  set("k", quoted.c_str());
  std::string text = saved();
  EXPECT_EQ(text, "k\t= \"" + quoted + "\"\r\n");
  parseText(text);
  EXPECT_EQ(std::string(getValue("k")->c_str()), quoted);
}

TEST_F(SettingsTest, FailedWriteKeepsTheStoreDirty) {
  setDefaults();
  MemoryTestFile failing;
  // Two of the five lines get through, which leaves a partial file. The store has to stay dirty,
  // or the rest would not be written later.
  failing.writesLeft = 2;
  EXPECT_FALSE(save(&failing));
  EXPECT_EQ(failing.writes, 2) << "stops at the failed write";
  EXPECT_TRUE(isDirty());
  MemoryTestFile file;
  EXPECT_TRUE(save(&file));
  // Each line is one write, and the second save starts from the first entry, not from where the
  // first one stopped.
  EXPECT_EQ(file.writes, 5) << "the next save writes every line again";
  EXPECT_FALSE(isDirty());
  EXPECT_FALSE(save(nullptr));
}

TEST_F(SettingsTest, EmptyStoreWritesNothing) {
  MemoryTestFile file;
  EXPECT_TRUE(save(&file));
  // Success without a single write: an empty store is not an error.
  EXPECT_EQ(file.writes, 0);
}

TEST_F(SettingsTest, LoadReplacesTheStoreAndReportsIt) {
  setLogHook(keepLog);
  setDefaults();
  MemoryTestFile file("snd_volume\t= 0.3\r\n", "orvu2game.ini");
  // The file is left at its end, so load finds the text only if it goes back to the start itself.
  ASSERT_TRUE(file.seek(file.getSize()));
  EXPECT_TRUE(load(&file)) << "reads from position 0";
  EXPECT_EQ(g_lastLog, "kavrion::app::settings::load: file 'orvu2game.ini' loaded ok");
  EXPECT_EQ(getFloat("snd_volume"), 0.3f);
  EXPECT_EQ(getValue("game_cursor"), nullptr);
  EXPECT_FALSE(isDirty());
}

TEST_F(SettingsTest, LoadFailureLeavesTheStoreAlone) {
  setLogHook(keepLog);
  setDefaults();
  g_lastLog.clear();
  EXPECT_FALSE(load(nullptr));
  EXPECT_EQ(g_lastLog, "") << "no file is not reported";
  MemoryTestFile file("snd_volume\t= 0.3\r\n", "orvu2game.ini");
  // With failing reads, load must report the failure and return before it touches the store, so
  // the old values and the dirty flag survive.
  file.failReads = true;
  EXPECT_FALSE(load(&file));
  EXPECT_EQ(g_lastLog, "kavrion::app::settings::load: file 'orvu2game.ini' loaded failed");
  EXPECT_EQ(getFloat("snd_volume"), 0.75f);
  EXPECT_TRUE(isDirty()) << "still dirty from the defaults";
}

TEST_F(SettingsTest, LoadOfAnEmptyFileLeavesAnEmptyCleanStore) {
  setDefaults();
  MemoryTestFile file;
  // An empty file is a successful load, unlike a failed read, so it does replace the defaults.
  EXPECT_TRUE(load(&file));
  EXPECT_EQ(entryCount(), 0u);
  EXPECT_FALSE(isDirty());
}

TEST_F(SettingsTest, LoadReadsFilesLargerThanTheFixedBuffer) {
  std::string text;
  // The lines add up to 15890 bytes. The last key, checked below, is there only if the text was
  // read to its end.
  for (int i = 0; i < 1000; ++i) text += "key" + std::to_string(i) + "\t= value\r\n";
  ASSERT_GT(text.size(), 8192u);
  MemoryTestFile file(text);
  EXPECT_TRUE(load(&file));
  EXPECT_EQ(entryCount(), 1000u);
  EXPECT_TRUE(getValue("key999")->equals("value"));
}

// A plain TEST, because the fixture would create the store whose absence is tested here. Setters,
// parse, clear and destroy must all do nothing, and the getters must give their values for a
// missing key.
TEST(SettingsLifecycle, NothingHappensWithoutAStore) {
  set("a", "1");
  EXPECT_EQ(getValue("a"), nullptr);
  EXPECT_FALSE(getBool("a"));
  EXPECT_FALSE(isDirty());
  parse("a 1", 3);
  EXPECT_EQ(getValue("a"), nullptr);
  clear();
  destroy();
}

}  // namespace
}  // namespace kavrion::app::settings
