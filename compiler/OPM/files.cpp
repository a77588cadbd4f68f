#include "OPM/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "OPM/log.h"
#include "OPM/host.h"

namespace OPM {

// ---------------------------------------------------------------------------
// Temporary files of this process. The signal handler walks this table, so it
// holds plain buffers and flags: a slot is filled before its flag is raised,
// and the flag is lowered only after the file is gone or renamed.

namespace {

constexpr int kTempSlots = 16;

struct TempSlot {
  volatile sig_atomic_t used;
  pid_t owner;  // a forked child must not remove its parent's files
  char path[PATH_MAX];
};

TempSlot tempSlots[kTempSlots];

void RemoveAtExit() { RemoveTemporaries(); }

int ClaimSlot(const std::string& path) {
  static bool atexitDone = false;
  if (!atexitDone) {
    atexitDone = std::atexit(RemoveAtExit) == 0;
  }
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    if (tempSlots[i].used) continue;
    std::memcpy(tempSlots[i].path, path.c_str(), path.size() + 1);
    tempSlots[i].owner = getpid();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tempSlots[i].used = 1;
    return i;
  }
  return -1;
}

void ReleaseSlot(int i) {
  if (i < 0) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tempSlots[i].used = 0;
}

uint64_t RandomWord() {
  uint64_t r = 0;
  if (getrandom(&r, sizeof r, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof r)) return r;
  // No entropy available: the name is still created exclusively, only less
  // unpredictable.
  static uint64_t counter = 0;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  r = (static_cast<uint64_t>(ts.tv_sec) << 32) ^ static_cast<uint64_t>(ts.tv_nsec) ^
      (static_cast<uint64_t>(getpid()) << 16) ^ (++counter * 0x9E3779B97F4A7C15ull);
  return r * 0xBF58476D1CE4E5B9ull;
}

std::string TempNameBeside(const std::string& finalName) {
  static const char hex[] = "0123456789abcdef";
  size_t slash = finalName.rfind('/');
  std::string name = slash == std::string::npos ? std::string() : finalName.substr(0, slash + 1);
  name += ".tmp.";
  uint64_t r = RandomWord();
  for (int i = 0; i < 16; ++i, r >>= 4) name += hex[r & 15];
  return name;
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (k == 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

void RemoveTemporaries() noexcept {
  pid_t self = getpid();
  for (auto& slot : tempSlots) {
    if (slot.used && slot.owner == self) {
      unlink(slot.path);
      slot.used = 0;
    }
  }
}

void DeleteFile(const std::string& name) { unlink(name.c_str()); }

// ---------------------------------------------------------------------------
// NewFile

namespace {
constexpr size_t kBlock = 64 * 1024;
}

bool NewFile::Open(const std::string& finalName) {
  Abandon();
  pos_ = 0;
  finished_ = false;
  buf_.clear();
  if (finalName.empty() || finalName.back() == '/') return false;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = TempNameBeside(finalName);
    int slot = ClaimSlot(temp);
    if (slot < 0) return false;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    if (fd < 0) {
      int e = errno;
      ReleaseSlot(slot);
      if (e == EEXIST) continue;
      return false;
    }
    fd_ = fd;
    slot_ = slot;
    finalName_ = finalName;
    state_ = State::open;
    buf_.reserve(kBlock);
    return true;
  }
  return false;
}

void NewFile::Put(char ch) {
  if (state_ != State::open || finished_) return;
  buf_.push_back(ch);
  ++pos_;
  if (buf_.size() >= kBlock) FlushBuffer();
}

void NewFile::Write(const char* p, size_t n) {
  if (state_ != State::open || finished_) return;
  buf_.insert(buf_.end(), p, p + n);
  pos_ += static_cast<int64_t>(n);
  if (buf_.size() >= kBlock) FlushBuffer();
}

void NewFile::FlushBuffer() {
  if (state_ != State::open) return;
  bool ok = WriteAll(fd_, buf_.data(), buf_.size());
  buf_.clear();
  if (!ok) {
    Abandon();
    state_ = State::failed;
  }
}

bool NewFile::Finish() {
  if (state_ != State::open) return false;
  if (finished_) return true;
  FlushBuffer();
  if (state_ != State::open) return false;
  bool ok = fsync(fd_) == 0;
  ok = (close(fd_) == 0) && ok;
  fd_ = -1;
  if (!ok) {
    Abandon();
    state_ = State::failed;
    return false;
  }
  finished_ = true;
  return true;
}

bool NewFile::Publish() {
  if (state_ != State::open || !finished_) return false;
  if (rename(tempSlots[slot_].path, finalName_.c_str()) != 0) {
    Abandon();
    state_ = State::failed;
    return false;
  }
  ReleaseSlot(slot_);
  slot_ = -1;
  state_ = State::closed;
  return true;
}

void NewFile::Abandon() noexcept {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (slot_ >= 0) {
    unlink(tempSlots[slot_].path);
    ReleaseSlot(slot_);
    slot_ = -1;
  }
  state_ = State::closed;
  finished_ = false;
  buf_.clear();
}

// ---------------------------------------------------------------------------
// The search path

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

// ---------------------------------------------------------------------------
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
