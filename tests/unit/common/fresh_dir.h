#pragma once
// Shared by the unit tests that write files: a fixture that works in a fresh
// directory, and whole-file reading and writing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Each test runs in a new directory /tmp/pelk-<tag>-XXXXXX, entered in SetUp and
// removed with everything in it in TearDown, after the test's own directory is
// current again.
class FreshDirTest : public testing::Test {
 protected:
  explicit FreshDirTest(const char* tag) : tag_(tag) {}

  void SetUp() override {
    std::string tmpl = "/tmp/pelk-" + std::string(tag_) + "-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    if (chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
    std::filesystem::remove_all(dir_);
  }

  const char* tag_;
  std::string dir_, old_;
};

inline std::string Contents(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Put(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}
