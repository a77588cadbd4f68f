// Files that stay temporary until registered: the table of temporaries the
// signal handler empties, and NewFile.
#include "OPM/files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace OPM {

// ---------------------------------------------------------------------------
// Temporary files of this process. The signal handler walks this table, so it
// holds plain buffers and flags: a slot is filled before its flag is raised,
// and the flag is lowered only after the file is gone or renamed.

namespace {

// Buffers output into a uniquely named temporary file and moves it to its final name by rename.
// Open claims a table slot and creates the file, Put and Write fill a buffer that FlushBuffer
// empties, Finish syncs and closes, and Publish renames, so those calls must come in that order.
// The slot table is shared by the NewFile objects of the process and by RemoveTemporaries, which
// unlinks whatever is still listed. A failed write, sync, close or rename removes the temporary
// file and leaves the object in the failed state.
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
  // The longest path accepted is PATH_MAX - 1 bytes, which leaves room for the terminating NUL.
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    if (tempSlots[i].used) continue;
    std::memcpy(tempSlots[i].path, path.c_str(), path.size() + 1);
    tempSlots[i].owner = getpid();
    // Keeps the compiler from moving the flag store ahead of the path and owner, which a handler
    // interrupting this thread would then read half filled.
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
  // Keeps the directory part with its slash, because rename cannot move a file across file
  // systems.
  std::string name = slash == std::string::npos ? std::string() : finalName.substr(0, slash + 1);
  name += ".tmp.";
  uint64_t r = RandomWord();
  // Takes 16 hex digits, lowest four bits first: a word ending in 2f starts the suffix with "f2".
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
    // write may accept fewer bytes than asked, so the loop goes on with the remainder.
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
    // Claimed before the file is created, so a signal arriving right after open already finds the
    // path listed.
    int slot = ClaimSlot(temp);
    if (slot < 0) return false;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    if (fd < 0) {
      int e = errno;
      ReleaseSlot(slot);
      // Only a name collision is worth another random name; other errors would recur.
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
    // Abandon sets the state to closed, so failed has to be assigned after it.
    Abandon();
    state_ = State::failed;
  }
}

bool NewFile::Finish() {
  if (state_ != State::open) return false;
  if (finished_) return true;
  FlushBuffer();
  // FlushBuffer returns nothing; a failed write shows only in the state.
  if (state_ != State::open) return false;
  bool ok = fsync(fd_) == 0;
  ok = (close(fd_) == 0) && ok;
  // Cleared even when close failed, so that Abandon does not close a descriptor number that may
  // have been reused.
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
  // Released only after the rename; until then the exit cleanup must still find the file.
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

}  // namespace OPM
