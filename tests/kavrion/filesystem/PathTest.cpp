// The path rules: slashes, normalisation, joining, extensions and titles.
#include <gtest/gtest.h>

#include "kavrion/filesystem/Path.h"

namespace kavrion::filesystem {
namespace {

// Tables of inputs and expected results that fix the path functions' behaviour, edge cases above
// all. normalizePath, fixSlashes, joinPath and replaceExtension change a String in place, so those
// tests copy the input first; the others return their result. Joining builds on the slash and
// normalising rules, so a change there shows up in its table too.
struct PathCase {
  const char* input;
  const char* expected;
};

class NormalizePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormalizePathTest, GivesTheNormalForm) {
  String path(GetParam().input);
  normalizePath(path);
  EXPECT_STREQ(path.c_str(), GetParam().expected) << "input '" << GetParam().input << "'";
}

// A ".." removes the folder before it if a slash stands before that folder: "x/a/../c" becomes
// "x/c", but "ui/../a.png" stays. It also needs a slash after it, so "a/b/.." stays. A leading
// "./" is dropped once, which turns "././a" into "./a", and "..." is an ordinary part of a name.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizePathTest,
    ::testing::Values(PathCase{"", ""}, PathCase{".", "."}, PathCase{"./a.png", "a.png"},
                      PathCase{"././a", "./a"}, PathCase{"a//b", "a/b"},
                      PathCase{"a////b", "a/b"}, PathCase{"a/./b", "a/b"},
                      PathCase{"a/././b", "a/b"}, PathCase{"a/.//./b", "a/b"},
                      PathCase{"data/ui/icons/../a.png", "data/ui/a.png"},
                      PathCase{"a/bcd/efg/../../x", "a/x"}, PathCase{"ui/../a.png", "ui/../a.png"},
                      PathCase{"../a.png", "../a.png"}, PathCase{"/../a", "/../a"},
                      PathCase{"x/ab/../c", "x/c"}, PathCase{"x/a/../c", "x/c"},
                      PathCase{"x/../../c", "x/../../c"}, PathCase{"sub/../../x", "sub/../../x"},
                      PathCase{"a/b/..", "a/b/.."}, PathCase{"a/...b/c", "a/...b/c"}));

TEST(FixSlashesTest, TurnsBackslashesAndRaisesTheDriveLetter) {
  // The drive letter is raised when a letter, a colon and a slash of either kind start the path;
  // "c:", "c:x" and "1:/x" stay as they are. Doubled slashes are turned but not merged.
  const PathCase cases[] = {
      {"Data\\A.png", "Data/A.png"}, {"c:\\games\\x", "C:/games/x"}, {"c:/x", "C:/x"},
      {"c:", "c:"},                  {"c:x", "c:x"},                 {"d:/", "D:/"},
      {"1:/x", "1:/x"},              {"", ""},                       {"\\\\", "//"},
  };
  for (const PathCase& c : cases) {
    String path(c.input);
    fixSlashes(path);
    EXPECT_STREQ(path.c_str(), c.expected) << "input '" << c.input << "'";
  }
}

TEST(JoinPathTest, JoinsWithOneSlashAndNormalises) {
  struct JoinCase {
    const char* path;
    const char* other;
    const char* expected;
  };
  // An empty second part leaves the path untouched, not even normalised, so "a//b" stays. An empty
  // first part adds no leading slash. "data/icons" with "../a.png" becomes "data/icons/../a.png"
  // and then "data/a.png".
  const JoinCase cases[] = {
      {"c:\\games", "x.png", "C:/games/x.png"}, {"a/", "/b", "a/b"},
      {"a", "b", "a/b"},                        {"a/", "b", "a/b"},
      {"a", "\\b", "a/b"},                      {"", "x\\y", "x/y"},
      {"a//b", "", "a//b"},                     {"localized/EN", "fonts/f.fnt", "localized/EN/fonts/f.fnt"},
      {"data/icons", "../a.png", "data/a.png"},
  };
  for (const JoinCase& c : cases) {
    String path(c.path);
    joinPath(path, c.other);
    EXPECT_STREQ(path.c_str(), c.expected) << "'" << c.path << "' + '" << c.other << "'";
    // The returning form must give the same result as the in-place one.
    EXPECT_STREQ(combinePaths(c.path, c.other).c_str(), c.expected);
  }
}

TEST(PathPartsTest, ExtensionFileNameAndTitle) {
  struct PartsCase {
    const char* path;
    const char* extension;
    const char* fileName;
    const char* title;
  };
  // A dot counts after the last slash only, so "a.b/c" has no extension. The title ends at the
  // last dot, which leaves nothing of ".hidden".
  const PartsCase cases[] = {
      {"a.b/c", "", "c", "c"},
      {"dir/name.tar.gz", "gz", "name.tar.gz", "name.tar"},
      {"x.png", "png", "x.png", "x"},
      {"dir/", "", "", ""},
      {"", "", "", ""},
      {"a/.hidden", "hidden", ".hidden", ""},
      {"a/b.", "", "b.", "b"},
  };
  for (const PartsCase& c : cases) {
    // EXPECT_STREQ tells null from "", so a path without an extension must give an empty string.
    EXPECT_STREQ(getExtension(c.path), c.extension) << c.path;
    EXPECT_STREQ(getFileName(c.path), c.fileName) << c.path;
    EXPECT_STREQ(getFileTitle(c.path).c_str(), c.title) << c.path;
  }
}

TEST(ReplaceExtensionTest, ReplacesOrRemovesTheLastExtension) {
  struct ReplaceCase {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // The new extension may come with or without its dot, and an empty one removes the old dot too.
  // A path without a file name, such as "x/", gets nothing appended.
  const ReplaceCase cases[] = {
      {"x/y.dds", "png", "x/y.png"}, {"x/y.dds", ".png", "x/y.png"}, {"x/y.dds", "", "x/y"},
      {"x/", "png", "x/"},           {"", "png", ""},                {"a.b/c", "png", "a.b/c.png"},
      {"a.tar.gz", "bz2", "a.tar.bz2"},
  };
  for (const ReplaceCase& c : cases) {
    String path(c.path);
    replaceExtension(path, c.extension);
    EXPECT_STREQ(path.c_str(), c.expected) << "'" << c.path << "' with '" << c.extension << "'";
  }
}

}  // namespace
}  // namespace kavrion::filesystem
