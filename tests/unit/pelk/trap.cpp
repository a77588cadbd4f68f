/*
 * Checks how the process ends once the trap is installed. Each case forks a child that leaves an
 * output file open and a log line unfinished, then dies by a signal, a halt or an internal fault.
 * The parent gathers the child's output through a pipe, its exit status and the count of files
 * left, and compares them with what that ending should give.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "OPM/OPM.h"
#include "pelk/pelk.h"

namespace {

struct Outcome {
  // Exit code, or the negated signal number if a signal killed the child: an uncaught SIGTERM
  // gives -15.
  int status;
  std::string out;
  int filesLeft;
};

int CountFiles(const std::string& dir) {
  int n = 0;
  DIR* d = opendir(dir.c_str());
  // Skips dot entries such as "." and "..", but counts names starting with ".tmp" as leftovers.
  while (dirent* e = readdir(d))
    if (e->d_name[0] != '.' || std::string(e->d_name).rfind(".tmp", 0) == 0) ++n;
  closedir(d);
  return n;
}

// In a child process: install the trap, start an output file and a log line,
// then end the way `end` does. Returns the child's exit status, what it printed
// and how many files its working directory holds afterwards.
template <class End>
Outcome RunChild(End end) {
  char tmpl[] = "/tmp/pelk-trap-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    pelk::InstallTrap();
    static OPM::NewFile body;  // never destroyed: only the trap may remove it
    body.Open(dir + "/M.c");
    body.Put('x');
    OPM::LogWStr("M.Mod  translating M");
    end();
    // Reached only if end() returns; 99 matches no expected status, so the test fails.
    _exit(99);
  }
  // While the parent holds a write end, read never sees end of file and the loop below would hang.
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t k; (k = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(k));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome o{WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), out, CountFiles(dir)};
  std::system(("rm -rf " + dir).c_str());
  return o;
}

}  // namespace

TEST(Trap, EveryEndRemovesTemporariesWithItsStatus) {
  // SIGQUIT alone expects status 0; only the halt and crash signals add the internal error text.
  struct Case { const char* what; int sig; int status; const char* out; } cases[] = {
      {"interrupt", SIGINT, 2, "M.Mod  translating M"},
      {"kill", SIGTERM, 2, "M.Mod  translating M"},
      {"hang-up", SIGHUP, 2, "M.Mod  translating M"},
      {"log reader gone", SIGPIPE, 2, "M.Mod  translating M"},
      {"quit", SIGQUIT, 0, "M.Mod  translating M"},
      {"halt", SIGILL, 2, "M.Mod  translating M --- pelk: internal error\n"},
      {"crash", SIGSEGV, 2, "M.Mod  translating M --- pelk: internal error\n"},
  };
  for (const Case& c : cases) {
    Outcome o = RunChild([&] { std::raise(c.sig); });
    EXPECT_EQ(o.status, c.status) << c.what;
    EXPECT_EQ(o.out, c.out) << c.what;
    EXPECT_EQ(o.filesLeft, 0) << c.what;
  }
}

TEST(Trap, InternalFaultsEndLikeAHalt) {
  Outcome halt = RunChild([] { OPM::Halt(-15); });
  Outcome fault = RunChild([] { pelk::InternalFault(); });
  for (const Outcome& o : {halt, fault}) {
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "M.Mod  translating M --- pelk: internal error\n");
    EXPECT_EQ(o.filesLeft, 0);
  }
}
