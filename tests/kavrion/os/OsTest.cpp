// The OS services under the real system (Wine in the test runs).
#include <gtest/gtest.h>

#include <windows.h>  // GetVersionExW, GetModuleHandleExW, GetSystemDirectoryW

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kavrion/core/Limits.h"
#include "kavrion/core/Log.h"
#include "kavrion/filesystem/FileSystem.h"
#include "kavrion/os/DynamicLibrary.h"
#include "kavrion/os/Os.h"
#include "kavrion/os/WideText.h"

namespace kavrion::os {
namespace {

// Checks the OS services against the running system, often by asking the Windows API,
// std::filesystem or the environment the same question and comparing the answers. Each OsTest case
// runs between init and shutdown with a log hook that collects messages in this list, and several
// cases depend on its exact length or order. The cases that create files work below the test
// binary folder and clear or overwrite what an earlier run left. Some cases change process-wide
// state, such as the working folder or the application data query, and put it back before they
// end.
std::vector<std::string> g_lines;
// The text is copied into a std::string, so the caller's buffer need not outlive the call.
void keepLine(const char* line) { g_lines.push_back(line); }

class OsTest : public ::testing::Test {
 protected:
  // The hook must be in place before init, which logs the user language. LanguageCodes reads that
  // message as the first line, and ALibraryIsBoundOnce counts it.
  void SetUp() override {
    g_lines.clear();
    setLogHook(keepLine);
    init();
  }
  // ALibraryIsBoundOnce has already called shutdown when this runs, so a second shutdown must be
  // harmless. The hook goes last, so that messages logged during shutdown still reach the list.
  void TearDown() override {
    shutdown();
    setLogHook(nullptr);
  }
};

// Turns backslashes into slashes because getFolder reports its paths with slashes and the results
// are compared as text. There is no slash at the end; callers add it.
std::string testDir() {
  std::string dir = ORVU_TEST_BINARY_DIR;
  for (char& c : dir) {
    if (c == '\\') c = '/';
  }
  return dir;
}

TEST_F(OsTest, VersionProbeMatchesTheReportedVersion) {
  OSVERSIONINFOEXW reported = {};
  // Windows reads the size to tell the extended structure from the shorter one. Without it the
  // call fails, and the service pack and product type would not be filled in.
  reported.dwOSVersionInfoSize = sizeof reported;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&reported)));
#pragma GCC diagnostic pop
  const OsVersion& version = getOsVersion();
  EXPECT_EQ(version.major, reported.dwMajorVersion);
  EXPECT_EQ(version.minor, reported.dwMinorVersion);
  EXPECT_EQ(version.servicePackMajor, reported.wServicePackMajor);
  EXPECT_EQ(version.build, reported.dwBuildNumber);
  EXPECT_EQ(version.platform, 0x100u);
  // Anything other than a workstation counts as a server, so a domain controller gives 1 as well.
  EXPECT_EQ(version.server, reported.wProductType != VER_NT_WORKSTATION ? 1 : 0);
}

TEST_F(OsTest, LanguageCodes) {
  struct IdCase {
    uint32_t id;
    const char* code;
  };
  // EN is also the answer for 0, 46 and 511, so that result alone does not show that an id was
  // recognised.
  for (IdCase c : {IdCase{26, "BS"}, {9, "EN"}, {46, "EN"}, {7, "DE"}, {136, "WO"}, {0, "EN"},
                   {1, "AR"}, {511, "EN"}}) {
    EXPECT_STREQ(languageCodeOf(c.id), c.code) << c.id;
  }
  struct NameCase {
    const wchar_t* name;
    const char* code;
  };
  // The code is the part before the first hyphen, in capitals: "zh-Hans-CN" gives "ZH". A name
  // without a hyphen gives EN even when it is a language, as "de" shows, and so do empty and null
  // names.
  for (NameCase c : {NameCase{L"de-DE", "DE"}, {L"fr-FR", "FR"}, {L"zh-Hans-CN", "ZH"},
                     {L"de", "EN"}, {L"", "EN"}, {nullptr, "EN"}, {L"pt-BR", "PT"}}) {
    char code[4];
    uiLanguageCode(c.name, code);
    EXPECT_STREQ(code, c.code);
  }
  std::string language = getSystemLanguage();
  ASSERT_EQ(language.size(), 2u);
  EXPECT_TRUE(std::isupper(language[0]) && std::isupper(language[1])) << language;
  const char* lang = std::getenv("LANG");
  // Only a value shaped like "de_DE.UTF-8" is compared, and it must give "DE". Values such as "C"
  // or "C.UTF-8" have no underscore at index 2 and are skipped.
  if (lang && std::strlen(lang) >= 5 && lang[2] == '_') {
    std::string expected = {char(std::toupper(lang[0])), char(std::toupper(lang[1]))};
    EXPECT_EQ(language, expected);
  }
  ASSERT_FALSE(g_lines.empty());
  EXPECT_EQ(g_lines.front(), "OS: User language - " + language);
}

TEST_F(OsTest, AccountNameIsTheUser) {
  String name;
  ASSERT_TRUE(getUserName(name));
  EXPECT_FALSE(name.isEmpty());
  if (const char* user = std::getenv("USER")) {
    EXPECT_STREQ(name.c_str(), user);
  }
}

TEST_F(OsTest, ALibraryIsBoundOnce) {
  // The count is taken relative to this value, so libraries bound before the test do not matter.
  uint32_t before = getBoundLibraryCount();
  void* first = dynamicLibraryFunction("version.dll", "GetFileVersionInfoSizeW");
  void* second = dynamicLibraryFunction("version.dll", "GetFileVersionInfoW");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(dynamicLibraryFunction("version.dll", "GetFileVersionInfoSizeW"), first);
  EXPECT_EQ(getBoundLibraryCount(), before + 1);
  EXPECT_TRUE(g_lines.size() == 1);  // only the language line of init

  EXPECT_EQ(dynamicLibraryFunction("no_such_library.dll", "f"), nullptr);
  EXPECT_EQ(dynamicLibraryFunction("version.dll", "NoSuchFunction"), nullptr);
  EXPECT_EQ(getBoundLibraryCount(), before + 1);
  // Each failed lookup adds one message, so the two failures follow the language line. Neither
  // changes the number of bound libraries.
  ASSERT_EQ(g_lines.size(), 3u);
  EXPECT_EQ(g_lines[1], "os::dynamicLibraryFunction - can't find library no_such_library.dll");
  EXPECT_EQ(g_lines[2], "os::dynamicLibraryFunction - can't find funtion NoSuchFunction in version.dll");
  shutdown();
  EXPECT_EQ(getBoundLibraryCount(), 0u);
}

// A library of the same name beside the program is never the one bound.
TEST_F(OsTest, LibrariesComeFromTheSystemFolderOnly) {
  wchar_t system[MAX_PATH];
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  std::filesystem::path copy = std::filesystem::path(testDir()) / "kavrion_beside.dll";
  // A real library is copied under a name the system folder is not expected to hold. A load by
  // that bare name could then succeed only by searching the program's folder.
  std::filesystem::copy_file(std::filesystem::path(system) / "version.dll", copy,
                             std::filesystem::copy_options::overwrite_existing);
  {
    DynamicLibrary beside("kavrion_beside.dll");
    EXPECT_FALSE(beside.isLoaded());
    EXPECT_EQ(beside.function("GetFileVersionInfoW"), nullptr);
  }
  // The copy itself is loadable (by its full path), so the refusal above was the
  // search order's doing.
  DynamicLibrary direct(copy.string().c_str());
  EXPECT_TRUE(direct.isLoaded());

  DynamicLibrary version("version.dll");
  ASSERT_TRUE(version.isLoaded());
  void* address = version.function("GetFileVersionInfoW");
  ASSERT_NE(address, nullptr);
  HMODULE module = nullptr;
  // The first flag makes the second argument an address inside the module instead of a name. The
  // other leaves the reference count alone, so no release is owed for this handle.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                     GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                 static_cast<LPCWSTR>(address), &module));
  wchar_t file[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(module, file, MAX_PATH), 0u);
  // Compares only as many characters as the system folder's path has, ignoring case, because the
  // module's path goes on with the file name.
  EXPECT_EQ(_wcsnicmp(file, system, wcslen(system)), 0);
}

TEST_F(OsTest, Folders) {
  String folder;
  ASSERT_TRUE(getFolder(kProgramFolder, folder));
  EXPECT_EQ(std::string(folder.c_str()), testDir() + "/");
  ASSERT_TRUE(getFolder(kProgramFolderToo, folder));
  EXPECT_EQ(std::string(folder.c_str()), testDir() + "/");
  ASSERT_TRUE(getFolder(kCurrentFolder, folder));  // tests run in their binary dir
  EXPECT_EQ(std::string(folder.c_str()), testDir() + "/");
  EXPECT_FALSE(getFolder(4, folder));
}

// The answer depends on whether a query has been chosen. Until filesystem::init chooses one, the
// application data folder is the current folder; filesystem::shutdown withdraws the choice, which
// the first assertion of a repeated run relies on.
TEST_F(OsTest, RoamingApplicationDataFolder) {
  wchar_t buffer[limits::kMaxPath];
  String current, roaming;
  getFolder(kCurrentFolder, current);
  ASSERT_FALSE(isAppDataQueryChosen());
  ASSERT_TRUE(getFolder(kAppDataFolder, roaming));  // no query yet: the current folder
  EXPECT_STREQ(roaming.c_str(), current.c_str());

  filesystem::init();
  EXPECT_TRUE(isAppDataQueryChosen());
  ASSERT_TRUE(getAppDataFolder(buffer));
  ASSERT_TRUE(getFolder(kAppDataFolder, roaming));
  std::string text = roaming.c_str();
  EXPECT_EQ(text.substr(0, 9), "C:/users/") << text;
  // 17 is the length of "/AppData/Roaming/", so this compares exactly the end of the path.
  EXPECT_EQ(text.substr(text.size() - 17), "/AppData/Roaming/") << text;
  if (const char* user = std::getenv("USER")) {
    EXPECT_NE(text.find(std::string("/") + user + "/"), std::string::npos) << text;
  }
  filesystem::shutdown();
  EXPECT_FALSE(isAppDataQueryChosen());
}

TEST_F(OsTest, CreateDirectoryMakesTheWholeChain) {
  std::string base = testDir() + "/scratch_create";
  std::filesystem::remove_all(base);
  EXPECT_TRUE(createDirectory(String((base + "/a/b/c/").c_str())));
  EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b/c"));
  EXPECT_TRUE(createDirectory(String((base + "/a/b").c_str())));  // already there

  std::filesystem::current_path(base);
  EXPECT_TRUE(createDirectory(String("rel/x/y")));
  EXPECT_TRUE(std::filesystem::is_directory(base + "/rel/x/y"));
  // Later cases, Folders among them, expect the binary folder as the working folder. The checks
  // above use EXPECT, which does not leave the function, so this line is reached even when they
  // fail.
  std::filesystem::current_path(testDir());

  std::string tooLong = base + "/" + std::string(limits::kMaxPath, 'd');
  EXPECT_FALSE(createDirectory(String(tooLong.c_str())));
  EXPECT_FALSE(createDirectory(String("")));
  EXPECT_FALSE(createDirectory(String("Q:/no/such/drive")));  // stops at the drive
  std::ofstream(base + "/file") << "x";
  EXPECT_FALSE(createDirectory(String((base + "/file").c_str())));  // a file, not a folder
}

TEST_F(OsTest, MoveAndDeleteFiles) {
  std::string base = testDir() + "/scratch_move";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  std::ofstream(base + "/from.txt") << "new";
  std::ofstream(base + "/to.txt") << "old";
  // The target already exists with other content, so success here means that a move replaces it.
  // The read below expects "new" to confirm that.
  ASSERT_TRUE(moveFile((base + "/from.txt").c_str(), (base + "/to.txt").c_str()));
  EXPECT_FALSE(std::filesystem::exists(base + "/from.txt"));
  std::ifstream in(base + "/to.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_FALSE(moveFile((base + "/from.txt").c_str(), (base + "/to.txt").c_str()));
  // Windows normally refuses to delete a file that is still open, so the stream has to be closed
  // first.
  in.close();
  EXPECT_TRUE(deleteFile((base + "/to.txt").c_str()));
  EXPECT_FALSE(deleteFile((base + "/to.txt").c_str()));

  std::string tooLong = base + "/" + std::string(limits::kMaxPath, 'f');
  EXPECT_FALSE(moveFile(tooLong.c_str(), (base + "/x").c_str()));
  EXPECT_FALSE(deleteFile(tooLong.c_str()));
  EXPECT_FALSE(deleteFile(nullptr));
}

TEST_F(OsTest, ShellRefusesAnEmptyText) {
  EXPECT_FALSE(shellExecute(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(shellExecute(""));
  EXPECT_FALSE(shellExecute(String()));
}

TEST_F(OsTest, ProcessorDescription) {
  const size_t before = g_lines.size();
  logProcessorDescription();
  EXPECT_GE(getProcessorCount(), 1u);
  EXPECT_TRUE(getProcessorFeatures() & 0x4) << "every supported processor has SSE2";
  EXPECT_EQ(g_lines.size(), before) << "the description reaches no output";
}

TEST(WideTextTest, RefusesWhatDoesNotFit) {
  wchar_t buffer[4];
  // The size counts the terminating zero: "abc" fills all four units, and "abcd" would need five.
  EXPECT_TRUE(toWide("abc", buffer, 4));
  EXPECT_EQ(std::wstring(buffer), L"abc");
  EXPECT_FALSE(toWide("abcd", buffer, 4));
  // Room is measured in wide units, not in source bytes. These three UTF-8 bytes become one unit,
  // which fits in two together with the terminator.
  EXPECT_TRUE(toWide("\xE2\x82\xAC", buffer, 2));  // one unit for the euro sign
  EXPECT_FALSE(toWide(nullptr, buffer, 4));
}

}  // namespace
}  // namespace kavrion::os
