#include "extTools/extTools.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "OPM/host.h"
#include "OPM/log.h"
#include "version/version.h"

namespace extTools {

namespace {

const char ccString[] = "cc ";
const char incPath0[] = "src/lib/system/gnuc/x86_64 ";
const char incPath1[] = "lib/pelk/obj ";

std::string ccOpt;  // built by Init
bool initialised = false;

// A prefix containing characters the shell treats specially is quoted, so a
// directory name can never change what the command does; an ordinary prefix is
// written as it is.
std::string ShellWord(const std::string& w) {
  bool plain = !w.empty();
  for (char c : w) {
    bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                std::string_view("/._+-,:=@%").find(c) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) return w;
  std::string q = "'";
  for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// prefix "/" dir, where dir ends in the blank that separates it from what follows.
std::string Below(const std::string& prefix, const char* dir) {
  std::string d(dir);
  std::string trail = d.empty() || d.back() != ' ' ? "" : " ";
  if (!trail.empty()) d.pop_back();
  return ShellWord(prefix + "/" + d) + trail;
}

void EnsureInit() {
  if (!initialised) Init();
}

bool Run(const std::string& cmd) {
  OPM::LogWLn();
  OPM::LogWStr(cmd.c_str());
  OPM::LogWLn();
  OPM::LogFlush();
  int status = std::system(cmd.c_str());
  // system() keeps SIGINT and SIGQUIT from pelk while the command runs; an
  // interruption from the terminal must still end the whole run.
  if (int sig = InterruptionOf(status)) std::raise(sig);
  return status == 0;
}

}  // namespace

void Init() {
  std::string cflags;
  OPM::GetEnv("CFLAGS", cflags);
  const std::string& prefix = version::prefix();
  std::string tmp1 = Below(prefix, incPath0) + " -I " + Below(prefix, incPath1);
  ccOpt = " -fPIC -g -I " + tmp1 + "-lQuendaOberon -L. -L" + ShellWord(prefix + "/lib") + " " +
          cflags + " ";
  initialised = true;
}

std::string CompileCommand(const char* m) {
  EnsureInit();
  std::string cc = std::string(ccString) + " -c ";
  return cc + " " + ccOpt + m + ".c";
}

std::string LinkCommand(const char* m, bool statically) {
  EnsureInit();
  std::string cmd = std::string(ccString) + " " + m + ".c";
  if (statically) cmd += " -static ";
  return cmd + " -o " + m + " " + ccOpt;
}

int InterruptionOf(int status) {
  for (int sig : {SIGINT, SIGQUIT}) {
    if (status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == sig) return sig;
    // the shell itself survived and reports its command's death as 128 + sig
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) return sig;
  }
  return 0;
}

bool Assemble(const char* m) { return Run(CompileCommand(m)); }

bool LinkMain(const char* m, bool statically) { return Run(LinkCommand(m, statically)); }

}  // namespace extTools
