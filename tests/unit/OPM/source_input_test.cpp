// Opening sources from the command line, and the characters and positions Get
// delivers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/host.h"
#include "OPM/options.h"
#include "OPM/source.h"
#include "../common/log_of.h"
#include "text_build.h"

namespace {

// Keeps the given bytes in a uniquely named file for as long as the object lives; the destructor
// removes it, so a test must finish reading before its TempFile goes out of scope.
struct TempFile {
  std::string path;
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/pelk-source-XXXXXX";
    int fd = mkstemp(name);
    // mkstemp replaces the X's in the array itself, so the path is copied only after the call.
    path = name;
    if (fd >= 0) {
      ssize_t n = write(fd, bytes.data(), bytes.size());
      (void)n;
      close(fd);
    }
  }
  ~TempFile() { std::remove(path.c_str()); }
};

// Runs Init on a command line "pelk <args>" from argument 1 on.
struct Opened {
  bool done;
  std::string mname, log;
};

// The pointers in argv point into the strings of keep, so both are static and outlive the call;
// the next call overwrites them. argv is filled only once keep is complete, because the insert at
// the front moves the strings.
Opened OpenArgs(std::vector<std::string> args) {
  static std::vector<std::string> keep;
  static std::vector<char*> argv;
  keep = args;
  keep.insert(keep.begin(), "pelk");
  argv.clear();
  for (auto& a : keep) argv.push_back(a.data());
  argv.push_back(nullptr);
  OPM::InitArgs(static_cast<int>(keep.size()), argv.data());
  // Argument 0 is the program name, so opening starts at 1.
  OPM::S = 1;
  OPM::stop = false;
  OPM::useLineNo = false;
  Opened o{};
  char mname[256] = "";
  o.log = LogOf([&] { OPM::Init(o.done, mname); });
  o.mname = mname;
  return o;
}

std::string Drain() {
  std::string s;
  // The comma makes each test see the character just fetched; the closing 0X is consumed but not
  // appended.
  for (char ch; OPM::Get(ch), ch != '\0';) s.push_back(ch);
  return s;
}

TEST(SourceInput, InitOpensTheFileAtS) {
  TempFile f("MODULE M;\nEND M.\n");
  Opened o = OpenArgs({f.path});
  EXPECT_TRUE(o.done);
  EXPECT_EQ(o.log, f.path + "  translating");
  EXPECT_EQ(o.mname, f.path);
  EXPECT_EQ(OPM::S, 2);
  EXPECT_TRUE(OPM::noerr);
  EXPECT_EQ(OPM::level, 0);
  EXPECT_EQ(Drain(), "MODULE M;\rEND M.\r");
}

TEST(SourceInput, MissingOrEmptyFileIsNotFound) {
  TempFile empty("");
  for (const std::string& name : {empty.path, std::string("/nonexistent/x.Mod")}) {
    Opened o = OpenArgs({name});
    EXPECT_FALSE(o.done) << name;
    EXPECT_EQ(o.log, name + " not found\n");
    // A name that cannot be opened is still used up, so S moves on to the next argument.
    EXPECT_EQ(OPM::S, 2) << name;
  }
  // A text file whose header holds no runs is just as empty.
  TempFile hollow(textbuild::TextFile({}));
  EXPECT_EQ(OpenArgs({hollow.path}).log, hollow.path + " not found\n");
}

TEST(SourceInput, NothingToOpen) {
  Opened o = OpenArgs({});
  EXPECT_FALSE(o.done);
  EXPECT_EQ(o.log, "");
  EXPECT_EQ(OPM::S, 1);
}

// mname has 256 bytes, which leaves 255 characters and the terminator; the name here has 5 + 300 =
// 305.
TEST(SourceInput, LongNamesAreCutTo255Characters) {
  std::string longName = "/tmp/" + std::string(300, 'n');
  Opened o = OpenArgs({longName});
  EXPECT_EQ(o.mname, longName.substr(0, 255));
  EXPECT_EQ(o.log, longName.substr(0, 255) + " not found\n");
}

TEST(SourceInput, OffsetPositionsAndTheEnd) {
  OPM::useLineNo = false;
  OPM::StartPositions(0);
  OPM::OpenSource("ab");
  char ch;
  OPM::Get(ch);
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(OPM::curpos, 1);
  OPM::Get(ch);
  OPM::Get(ch);
  EXPECT_EQ(ch, '\0');
  EXPECT_EQ(OPM::curpos, 3);
  OPM::Get(ch);  // the end keeps delivering 0X and counting
  EXPECT_EQ(ch, '\0');
  EXPECT_EQ(OPM::curpos, 4);
}

TEST(SourceInput, LinePositionsHoldTheColumnAt255) {
  OPM::useLineNo = true;
  OPM::StartPositions(256);
  OPM::OpenSource(std::string(300, 'x') + "\ry");
  char ch;
  std::vector<int64_t> seen;
  for (int k = 0; k < 302; ++k) {
    OPM::Get(ch);
    seen.push_back(OPM::curpos);
  }
  EXPECT_EQ(seen[0], 256 + 1);
  EXPECT_EQ(seen[254], 256 + 255);
  EXPECT_EQ(seen[299], 256 + 255);  // never carries into the line
  EXPECT_EQ(seen[300], 2 * 256);    // the line end: column 0 of line 2
  EXPECT_EQ(seen[301], 2 * 256 + 1);
  OPM::useLineNo = false;
}

TEST(SourceInput, ReadTextReportsUnreadableFiles) {
  std::string chars = "stale";
  EXPECT_FALSE(OPM::ReadText("/nonexistent/pelk.par", chars));
  EXPECT_EQ(chars, "");
  // The explicit length 8 keeps the 0X byte inside the string. It reads as a blank, hence two
  // blanks after B.
  TempFile f(std::string("A 1\nB\0 2", 8));
  EXPECT_TRUE(OPM::ReadText(f.path.c_str(), chars));
  EXPECT_EQ(chars, "A 1\rB  2");
}

}  // namespace
