#pragma once
// A fresh working directory for a test: created empty, entered, and removed
// with everything in it afterwards; a search path set by the test is undone.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/options.h"

class InTempDir : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pelk-opm-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_ = cwd;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    OPM::UseSearchPath("");  // later tests see the path from the environment again
    if (chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
    std::filesystem::remove_all(dir_);
  }

  // Names in directory d (default: the test's directory), sorted.
  static std::vector<std::string> Entries(const std::string& d = ".") {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(d)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  static std::string Contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
  }

  std::string dir_, old_;
};

// A fresh directory for one module's files: found along "." only, no error
// reported yet, and no option set.
class InModuleDir : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    OPM::UseSearchPath(".");
    OPM::noerr = true;
    OPM::StartPositions(0);  // no suppression window left by an earlier test
    OPM::opt = 0;
  }
};
