// Which files a module leaves behind: library, main program, SYSTEM, errors,
// prefix files, and a write that fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/options.h"
#include "OPM/output.h"
#include "OPM/symchannel.h"
#include "../common/log_of.h"
#include "files_tmpdir.h"

namespace {

using Names = std::vector<std::string>;

class Module : public InModuleDir {
 protected:
  // Writes one line to each stream, as the generator would, then closes.
  std::string Translate(const char* mod, bool withSym = false) {
    // The symbol file is opened ahead of the streams and registered ahead of CloseFiles, the order
    // AFailedWriteRegistersNothing also relies on.
    if (withSym) {
      OPM::NewSym(mod);
      OPM::SymWInt(42);
    }
    OPM::OpenFiles(mod);
    // currFile selects the stream for the writes that follow; in the finished M.h the
    // HeaderInclude text stands before the HeaderFile text.
    OPM::currFile = OPM::HeaderInclude;
    OPM::WriteString("/* prologue */\n");
    OPM::currFile = OPM::HeaderFile;
    OPM::WriteString("header part\n");
    OPM::currFile = OPM::BodyFile;
    OPM::WriteString("body\n");
    if (withSym) OPM::RegisterNewSym();
    return LogOf([] { OPM::CloseFiles(); });
  }
  // Bits add up within a test; InModuleDir::SetUp clears opt before the next one.
  static void SetOption(int bit) { OPM::opt |= uint64_t{1} << bit; }
};

TEST_F(Module, LibraryLeavesHeaderAndBody) {
  std::string log = Translate("M", true);
  // The number logged is the body's size in bytes: four letters and a line end make 5.
  EXPECT_EQ(log, "    5");
  EXPECT_EQ(Entries(), (Names{"M.c", "M.h", "M.sym"}));
  EXPECT_EQ(Contents("M.h"), "/* prologue */\nheader part\n");
  EXPECT_EQ(Contents("M.c"), "body\n");
}

TEST_F(Module, PrefixFilesComeFirst) {
  // The explicit length keeps the zero byte and the 0xff after it, so a copy that stopped at a
  // zero would show. These 14 bytes and the 5 of the body give the 19 in the log.
  const std::string c0("#define X 1\n\0\xff", 14);
  Put("M.c0", c0);
  Put("M.h0", "/* h0 */");
  SetOption(OPM::optIncludePrefix);
  std::string log = Translate("M");
  EXPECT_EQ(Contents("M.c"), c0 + "body\n");
  EXPECT_EQ(Contents("M.h"), "/* h0 *//* prologue */\nheader part\n");
  EXPECT_EQ(log, "    19");  // the body's size includes its prefix

  // Without the option, or without prefix files, nothing is prepended.
  OPM::opt = 0;
  Translate("M");
  EXPECT_EQ(Contents("M.c"), "body\n");
  SetOption(OPM::optIncludePrefix);
  Translate("Other");
  EXPECT_EQ(Contents("Other.c"), "body\n");
}

// The old P.h and P.sym must go as well: a main program leaves no interface files, not even those
// of an earlier translation.
TEST_F(Module, MainProgramLeavesOnlyItsBody) {
  Put("P.h", "old header");
  Put("P.sym", "old symbols");
  SetOption(OPM::optMainProg);
  Translate("P");
  EXPECT_EQ(Entries(), (Names{"P.c"}));
}

TEST_F(Module, SystemHasNoHeader) {
  Translate("SYSTEM");
  EXPECT_EQ(Entries(), (Names{"SYSTEM.c"}));
  // Cleared away so that the next listing shows only what the main program run leaves, which is
  // not even a body.
  std::filesystem::remove("SYSTEM.c");
  SetOption(OPM::optMainProg);
  Translate("SYSTEM");
  EXPECT_EQ(Entries(), Names{});
}

TEST_F(Module, AnErrorLeavesTheOldFilesAlone) {
  Put("M.c", "old body");
  OPM::OpenFiles("M");
  OPM::currFile = OPM::BodyFile;
  OPM::WriteString("new body");
  // Stands in for an error reported during translation. CloseFiles must then drop the new body and
  // log no size.
  OPM::noerr = false;
  std::string log = LogOf([] { OPM::CloseFiles(); });
  EXPECT_EQ(log, "");
  EXPECT_EQ(Entries(), (Names{"M.c"}));
  EXPECT_EQ(Contents("M.c"), "old body");
}

TEST_F(Module, FilesThatCannotBeCreatedAreError153) {
  // The directory nodir does not exist, so the files cannot be created; OpenFiles reports this
  // itself, before anything is written.
  std::string log = LogOf([] { OPM::OpenFiles("nodir/M"); });
  EXPECT_FALSE(OPM::noerr);
  EXPECT_NE(log.find("err 153"), std::string::npos) << log;
  OPM::Write('x');  // lost, harmlessly
  LogOf([] { OPM::CloseFiles(); });
  EXPECT_EQ(Entries(), Names{});
}

// A disk that fills up while the body is written: error 153, and none of the
// module's files (symbol file included) replaces the old ones.
TEST_F(Module, AFailedWriteRegistersNothing) {
  Put("M.c", "old body");
  Put("M.sym", "old symbols");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
    // process. The limit is set in a child because it would otherwise bind the whole test program.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    OPM::NewSym("M");
    OPM::OpenFiles("M");
    OPM::currFile = OPM::BodyFile;
    for (int i = 0; i < 200000; ++i) OPM::Write('x');
    // Called before CloseFiles, yet the old M.sym must survive: a failed body holds back the
    // symbol file too.
    OPM::RegisterNewSym();
    std::string log = LogOf([] { OPM::CloseFiles(); });
    // The exit status carries the result to the parent. _exit skips the exit clean-up, so the
    // temporaries must already be gone by then.
    _exit(!OPM::noerr && log.find("err 153") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "no error 153 reported";
  EXPECT_EQ(Entries(), (Names{"M.c", "M.sym"}));
  EXPECT_EQ(Contents("M.c"), "old body");
  EXPECT_EQ(Contents("M.sym"), "old symbols");
}

}  // namespace
