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

bool ReadFile(const char* path, std::string& bytes) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bytes.clear();
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Next position after delivering ch: offsets count characters; in line-number
// mode a line end goes to column 0 of the next line and a column stops at 255.
void Advance(char ch) {
  if (!useLineNo) {
    ++curpos;
  } else if (ch == 0x0D) {
    curpos = (curpos / 256 + 1) * 256;
  } else if (curpos % 256 != 255) {
    ++curpos;
  }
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

void GetSlow(char& ch) {
  ch = next != end ? *next++ : '\0';
  Advance(ch);
}

}  // namespace sourceDetail

}  // namespace OPM
