#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "OPM/log.h"
#include "extTools/extTools.h"
#include "version/version.h"

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The option string for prefix p and CFLAGS c, built independently of the code.
std::string CcOpt(const std::string& p, const std::string& c) {
  return " -fPIC -g -I " + p + "/src/lib/system/gnuc/x86_64  -I " + p + "/lib/pelk/obj -lQuendaOberon -L. -L" +
         p + "/lib " + c + " ";
}

// A directory with a stand-in cc that logs its arguments to cc.log there, prints
// a marker on standard output and exits with $CC_STATUS.
struct StandIn {
  std::string dir;
  StandIn() {
    char tmpl[] = "/tmp/pelk-ext-XXXXXX";
    dir = mkdtemp(tmpl);
    std::ofstream(dir + "/cc") << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " << dir
                               << "/cc.log\necho CC-RAN\nexit \"${CC_STATUS:-0}\"\n";
    chmod((dir + "/cc").c_str(), 0755);
  }
  ~StandIn() { std::system(("rm -rf " + dir).c_str()); }
};

// Runs f with standard output going to a file; returns what was written.
template <class F>
std::string CaptureStdout(const std::string& file, F f) {
  fflush(stdout);
  int saved = dup(1);
  FILE* out = fopen(file.c_str(), "w");
  dup2(fileno(out), 1);
  f();
  OPM::LogFlush();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  fclose(out);
  return Slurp(file);
}

}  // namespace

// CFLAGS is read once, by Init: later changes of the environment do not count.
TEST(ExtTools, CommandTextsWithCflagsReadOnce) {
  setenv("CFLAGS", "-O2", 1);
  extTools::Init();
  setenv("CFLAGS", "-O0 -ignored", 1);
  const std::string p = version::prefix();
  const std::string opt = CcOpt(p, "-O2");
  EXPECT_EQ(extTools::CompileCommand("M"), "cc  -c  " + opt + "M.c");
  EXPECT_EQ(extTools::LinkCommand("M", false), "cc  M.c -o M " + opt);
  EXPECT_EQ(extTools::LinkCommand("M", true), "cc  M.c -static  -o M " + opt);
  // The option string ends with /lib, a blank, the flags and a blank.
  const std::string c = extTools::CompileCommand("M");
  EXPECT_EQ(c.substr(c.size() - 12), "/lib -O2 M.c");
  unsetenv("CFLAGS");
}

TEST(ExtTools, DefaultInstallationTextCharacterForCharacter) {
  unsetenv("CFLAGS");
  extTools::Init();
  if (version::prefix() != "/opt/pelk-1.0") GTEST_SKIP() << "configured with another prefix";
  EXPECT_EQ(extTools::CompileCommand("M"),
            "cc  -c   -fPIC -g -I /opt/pelk-1.0/src/lib/system/gnuc/x86_64  -I /opt/pelk-1.0/lib/pelk/obj "
            "-lQuendaOberon -L. -L/opt/pelk-1.0/lib  M.c");
}

// The log is flushed before the command runs, so the command's own output comes
// after the echo; a failing command is reported, a good one is not.
TEST(ExtTools, EchoFlushRunAndStatus) {
  StandIn cc;
  std::string path = std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin");
  setenv("PATH", (cc.dir + ":" + path).c_str(), 1);
  unsetenv("CFLAGS");
  extTools::Init();
  bool ok = false, failed = true;
  std::string out = CaptureStdout(cc.dir + "/out", [&] {
    OPM::LogWStr("M.Mod  translating M");
    OPM::LogWLn();
    ok = extTools::Assemble("M");
    setenv("CC_STATUS", "1", 1);
    failed = !extTools::LinkMain("M", false);
    unsetenv("CC_STATUS");
  });
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(failed);
  EXPECT_EQ(out, "M.Mod  translating M\n\n" + extTools::CompileCommand("M") + "\nCC-RAN\n\n" +
                     extTools::LinkCommand("M", false) + "\nCC-RAN\n");
  // The shell split the command into the words the C compiler sees.
  const std::string p = version::prefix();
  EXPECT_EQ(Slurp(cc.dir + "/cc.log"),
            "-c -fPIC -g -I " + p + "/src/lib/system/gnuc/x86_64 -I " + p +
                "/lib/pelk/obj -lQuendaOberon -L. -L" + p + "/lib M.c\n"
                "M.c -o M -fPIC -g -I " + p + "/src/lib/system/gnuc/x86_64 -I " + p +
                "/lib/pelk/obj -lQuendaOberon -L. -L" + p + "/lib\n");
}

// A C compiler stopped from the terminal must stop pelk too; one that merely
// fails must not. The shell may die with its command or survive and report it.
TEST(ExtTools, InterruptionOfTellsAStoppedCommand) {
  struct Case { const char* cmd; int sig; } cases[] = {
      {"exit 0", 0},
      {"exit 1", 0},
      {"exit 2", 0},
      {"kill -s INT $$", SIGINT},
      {"kill -s QUIT $$", SIGQUIT},
      {"sh -c 'kill -s INT $$'", SIGINT},
      {"sh -c 'kill -s QUIT $$'", SIGQUIT},
      {"kill -s TERM $$", 0},
      {"sh -c 'kill -s TERM $$'", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(extTools::InterruptionOf(std::system(c.cmd)), c.sig) << c.cmd;
  EXPECT_EQ(extTools::InterruptionOf(-1), 0);
}
