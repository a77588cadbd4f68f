#pragma once
// A fresh working directory for a test: created empty, entered, and removed
// with everything in it afterwards; a search path set by the test is undone.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/fresh_dir.h"
#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/options.h"

class InTempDir : public FreshDirTest {
 protected:
  InTempDir() : FreshDirTest("opm") {}
  void TearDown() override {
    OPM::UseSearchPath("");  // later tests see the path from the environment again
    FreshDirTest::TearDown();
  }

  // Names in directory d (default: the test's directory), sorted.
  static std::vector<std::string> Entries(const std::string& d = ".") {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(d)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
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
