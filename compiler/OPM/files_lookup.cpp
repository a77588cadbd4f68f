// Files looked up by name: the search path, and old files read through a small
// buffer that never reads past their end.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "OPM/files.h"
#include "OPM/host.h"
#include "OPM/log.h"

namespace OPM {

namespace {

std::string EnvOr(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  return v ? std::string(v) : std::string(fallback);
}

std::string overridePath;
bool overridden = false;

const std::string& CurrentPath() { return overridden ? overridePath : SearchPath(); }

bool IsBlank(char c) { return c == ' '; }

// The next directory of path from pos; "" when the path is used up.
std::string ScanPath(const std::string& path, size_t& pos) {
  std::string dir;
  while (pos < path.size() && (IsBlank(path[pos]) || path[pos] == ':')) ++pos;
  if (pos < path.size() && path[pos] == '~') {
    ++pos;
    dir = EnvOr("HOME", "");
    char next = pos < path.size() ? path[pos] : '\0';
    if (next != '/' && next != '\0' && next != ':' && !IsBlank(next)) {
      size_t slash = dir.rfind('/');
      dir.erase(slash == std::string::npos ? 0 : slash + 1);
    }
  }
  while (pos < path.size() && path[pos] != ':' && path[pos] != '\0') dir += path[pos++];
  while (!dir.empty() && IsBlank(dir.back())) dir.pop_back();
  return dir;
}

std::string Join(const std::string& dir, const char* name) {
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

void WarnOld(const char* name, int e) {
  LogWStr("warning Files.Old ");
  LogWStr(name);
  LogWStr(" errno = ");
  LogWNum(e, 0);
  LogWLn();
}

// Opens path for reading; a directory counts as a failure, as it cannot be
// opened for writing.
int OpenCandidate(const std::string& path, const char* name) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) WarnOld(name, errno);
    return -1;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    WarnOld(name, EISDIR);
    return -1;
  }
  return fd;
}

// Descriptor of name found along the search path, or -1; found receives the path.
int OpenAlongPath(const char* name, std::string& found) {
  if (name == nullptr || name[0] == '\0') return -1;
  if (std::strchr(name, '/') != nullptr) {
    found = name;
    return OpenCandidate(found, name);
  }
  const std::string& path = CurrentPath();
  size_t pos = 0;
  for (std::string dir = ScanPath(path, pos); !dir.empty(); dir = ScanPath(path, pos)) {
    found = Join(dir, name);
    int fd = OpenCandidate(found, name);
    if (fd >= 0) return fd;
  }
  found.clear();
  return -1;
}

}  // namespace

void UseSearchPath(const std::string& path) {
  overridePath = path;
  overridden = !path.empty();
}

std::string Locate(const char* name) {
  std::string found;
  int fd = OpenAlongPath(name, found);
  if (fd < 0) return "";
  close(fd);
  return found;
}

// OldFile

bool OldFile::Open(const char* name) {
  Close();
  std::string found;
  fd_ = OpenAlongPath(name, found);
  if (fd_ >= 0) {
    // Only the open needed O_NONBLOCK (a FIFO must not hang the lookup).
    int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0) fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  }
  return fd_ >= 0;
}

void OldFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  eof_ = false;
  pos_ = len_ = 0;
}

bool OldFile::Fill() {
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t k = read(fd_, buf_, sizeof buf_);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;  // the end, or a read error, which ends the file too
    pos_ = 0;
    len_ = static_cast<size_t>(k);
    return true;
  }
}

unsigned char OldFile::Read() {
  if (pos_ >= len_ && !Fill()) {
    eof_ = true;
    return 0;
  }
  return static_cast<unsigned char>(buf_[pos_++]);
}

size_t OldFile::ReadBlock(char* p, size_t n) {
  if (pos_ >= len_ && !Fill()) {
    eof_ = true;
    return 0;
  }
  size_t k = len_ - pos_ < n ? len_ - pos_ : n;
  std::memcpy(p, buf_ + pos_, k);
  pos_ += k;
  return k;
}

}  // namespace OPM
