// The file layer: lookup along the search path, and new files that stay
// temporary until registered, whatever way the process ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "OPM/files.h"
#include "../common/log_of.h"
#include "files_tmpdir.h"

namespace {

using Names = std::vector<std::string>;

class Files : public InTempDir {};

TEST_F(Files, LocateWalksTheSearchPath) {
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("b");
  std::filesystem::create_directories("home/alice/lib");
  std::filesystem::create_directories("home/bob/lib");
  Put("b/X.sym", "b");
  Put("a/Y.sym", "a");
  Put("b/Y.sym", "b");
  Put("home/alice/lib/A.sym", "");
  Put("home/bob/lib/B.sym", "");
  const char* home = std::getenv("HOME");
  std::string savedHome = home ? home : "";
  setenv("HOME", (dir_ + "/home/alice").c_str(), 1);
  OPM::UseSearchPath(" a : b::~/lib:~bob/lib :");
  struct Case {
    const char* name;
    std::string found;
  };
  const Case cases[] = {
      {"X.sym", "b/X.sym"},
      {"Y.sym", "a/Y.sym"},  // the first directory wins
      {"A.sym", dir_ + "/home/alice/lib/A.sym"},
      {"B.sym", dir_ + "/home/bob/lib/B.sym"},
      {"Z.sym", ""},
      {"", ""},
      {"b/X.sym", "b/X.sym"},  // a name with a directory is taken as it is
      {"c/X.sym", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OPM::Locate(c.name), c.found) << c.name;
  if (home) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST_F(Files, ADirectoryIsNoFile) {
  std::filesystem::create_directories("a/D.sym");
  std::filesystem::create_directories("b");
  Put("b/D.sym", "x");
  OPM::UseSearchPath("a:b");
  std::string found;
  std::string log = LogOf([&] { found = OPM::Locate("D.sym"); });
  EXPECT_EQ(found, "b/D.sym");
  EXPECT_EQ(log, "warning Files.Old D.sym errno = 21\n");
}

TEST_F(Files, OldFileReadsToItsEndAndNoFurther) {
  OPM::UseSearchPath(".");
  Put("F", "ab");
  OPM::OldFile f;
  ASSERT_TRUE(f.Open("F"));
  EXPECT_EQ(f.Read(), 'a');
  EXPECT_EQ(f.Read(), 'b');
  EXPECT_FALSE(f.eof());
  EXPECT_EQ(f.Read(), 0);
  EXPECT_TRUE(f.eof());
  EXPECT_EQ(f.Read(), 0);
  EXPECT_FALSE(f.Open("G"));
}

TEST_F(Files, NothingReachesTheFinalNameBeforeRegister) {
  Put("F.c", "old");
  OPM::NewFile f;
  ASSERT_TRUE(f.Open("F.c"));
  std::string big(300000, 'z');  // more than the buffer: part of it is on disk
  f.Write(big.data(), big.size());
  Names names = Entries();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].rfind(".tmp.", 0), 0u) << names[0];
  EXPECT_EQ(Contents("F.c"), "old");
  ASSERT_TRUE(f.Register());
  EXPECT_EQ(Entries(), (Names{"F.c"}));
  EXPECT_EQ(Contents("F.c"), big);
}

TEST_F(Files, TemporaryNamesAreFreshAndBesideTheFinalName) {
  std::filesystem::create_directories("sub");
  OPM::NewFile a, b;
  ASSERT_TRUE(a.Open("sub/A"));
  ASSERT_TRUE(b.Open("sub/A"));  // the same final name twice: two temporaries
  EXPECT_EQ(Entries("sub").size(), 2u);
  EXPECT_EQ(Entries(), (Names{"sub"}));
  a.Abandon();
  b.Abandon();
  EXPECT_EQ(Entries("sub"), Names{});
  EXPECT_FALSE(a.Register());  // an abandoned file registers nothing
  EXPECT_FALSE(a.Open("missing/A"));
  EXPECT_FALSE(a.Open("sub/"));
}

TEST_F(Files, AnExistingTemporaryNameIsNeverReused) {
  // A file named like a temporary already there must survive untouched.
  OPM::NewFile f;
  ASSERT_TRUE(f.Open("F"));
  std::string taken = Entries()[0];
  f.Abandon();
  Put(taken, "someone else's");
  ASSERT_TRUE(f.Open("F"));
  f.Put('1');
  ASSERT_TRUE(f.Register());
  EXPECT_EQ(Contents(taken), "someone else's");
  EXPECT_EQ(Contents("F"), "1");
}

// What a child leaves behind in dir after writing without registering, ended
// by how (run in the child); status receives its exit status.
Names LeftAfter(const std::string& dir, void (*how)(), int& status) {
  pid_t child = fork();
  if (child == 0) {
    signal(SIGINT, [](int) {
      OPM::RemoveTemporaries();
      _exit(2);
    });
    static OPM::NewFile f;
    if (!f.Open("Out.c")) _exit(3);
    std::string big(200000, 'y');  // beyond the buffer: on disk
    f.Write(big.data(), big.size());
    how();
    _exit(4);
  }
  status = -1;
  waitpid(child, &status, 0);
  Names names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  return names;
}

TEST_F(Files, NoTemporarySurvivesAnInterrupt) {
  int status;
  Names left = LeftAfter(
      dir_,
      [] {
        kill(getpid(), SIGINT);
        pause();
      },
      status);
  EXPECT_EQ(left, Names{});
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(Files, NoTemporarySurvivesANormalExit) {
  int status;
  EXPECT_EQ(LeftAfter(dir_, [] { std::exit(0); }, status), Names{});
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Files, AChildDoesNotRemoveItsParentsTemporaries) {
  OPM::NewFile f;
  ASSERT_TRUE(f.Open("Mine"));
  pid_t child = fork();
  if (child == 0) std::exit(0);  // runs the exit clean-up in the child
  int status;
  waitpid(child, &status, 0);
  EXPECT_EQ(Entries().size(), 1u);
  f.Put('m');
  ASSERT_TRUE(f.Register());
  EXPECT_EQ(Contents("Mine"), "m");
}

}  // namespace
