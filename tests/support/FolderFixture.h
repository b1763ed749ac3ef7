#pragma once
// A scratch folder tree for one test, made in the test's binary dir and removed
// before it is made again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kavrion::testing {

class FolderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::string(ORVU_TEST_BINARY_DIR) + "/scratch_" + info->test_suite_name() + "_" +
              info->name();
    for (char& c : folder_) {
      if (c == '\\') c = '/';
    }
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  // path (UTF-8) is relative to the scratch folder; parents are made.
  void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::path full = std::filesystem::u8path(folder_ + "/" + path);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << content;
  }

  std::string readFile(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(folder_ + "/" + path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string path(const std::string& relative) const { return folder_ + "/" + relative; }

  std::string folder_;
};

}  // namespace kavrion::testing
