// Source files read as texts, and the character stream with its positions.
#include "OPM/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/host.h"
#include "OPM/log.h"
#include "OPM/options.h"
#include "OPM/text.h"

namespace OPM {
namespace {

std::string source;      // the characters of the current source; next and end point into it

constexpr size_t ArgBuffer = 256;  // file names are cut to 255 characters

// Reads the whole file into bytes, straight into its final place: a source is
// read once, so a second copy would cost as much as the read.
bool ReadFile(const char* path, std::string& bytes) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The size is a first guess only: a file that grows meanwhile is read on.
  // One byte more lets the last read see the end without growing the buffer.
  size_t have = 0;
  bytes.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 4096);
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(have);
  return true;
}

}  // namespace

bool ReadText(const char* path, std::string& chars) {
  std::string bytes;
  chars.clear();
  if (!ReadFile(path, bytes)) return false;
  DeliverText(std::move(bytes), chars);
  return true;
}

void OpenSource(std::string chars) {
  source = std::move(chars);
  sourceDetail::next = source.data();
  sourceDetail::end = source.data() + source.size();
}

void Init(bool& done, char* mname) {
  done = false;
  curpos = 0;
  if (stop || S >= ArgCount()) return;
  const char* arg = Arg(S);
  char name[ArgBuffer];
  std::strncpy(name, arg ? arg : "", ArgBuffer - 1);
  name[ArgBuffer - 1] = '\0';

  std::string chars;
  std::string path = Locate(name);
  if (path.empty() || !ReadText(path.c_str(), chars)) chars.clear();
  LogWStr(name);
  std::strcpy(mname, name);
  OpenSource(std::move(chars));
  if (source.empty()) {
    LogWStr(" not found");
    LogWLn();
  } else {
    LogWStr("  translating");
    done = true;
  }
  ++S;
  level = 0;
  noerr = true;
  StartPositions(curpos);
}

namespace sourceDetail {

const char* next = nullptr;
const char* end = nullptr;

}  // namespace sourceDetail

}  // namespace OPM
