#pragma once
// The compiler's file layer: lookup along the search path, and new files that
// stay temporary until registered under their final names.
//
// Invariants:
//  - a NewFile exists on disk only as a temporary file in the directory of its
//    final name, created exclusively under an unpredictable name ".tmp.<hex>";
//    it reaches its final name only by one rename, after every byte was written
//    and the file was flushed to disk (fsync);
//  - every temporary file of this process is listed in a fixed table of path
//    buffers, so RemoveTemporaries needs nothing but unlink; the table is also
//    emptied at normal exit, so no temporary file survives any exit of pelk;
//  - an OldFile reader never reads outside the file: past the end it delivers
//    0 bytes and sets eof.
//
// The search path is host.h's SearchPath: $OBERON (or "."), then ".", then the
// installation's lib/pelk/sym, then $MODULES, separated by ':'. Blanks around
// elements are ignored; an element "~" stands for $HOME, "~user" for the
// directory user beside $HOME. A name that contains a '/' is taken as it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace OPM {

// Path under which name is found along the search path (the name itself when it
// contains a '/'), or "" when no such file exists.
std::string Locate(const char* name);

// Removes every temporary file not yet registered. Async-signal-safe: the signal
// handler and the internal-fault path call it before exiting.
void RemoveTemporaries() noexcept;

// Replaces the search path that Locate and OldFile use (the one composed from
// the environment, host.h's SearchPath, by default); "" returns to the default.
// For tests.
void UseSearchPath(const std::string& path);

// Removes a file by name; the result is ignored by design (a missing file is fine).
void DeleteFile(const std::string& name);

// A file being written that stays temporary until Register.
//
//   state      on disk                          Put/Write
//   closed     nothing (not opened, abandoned,  ignored
//              registered)
//   open       temporary file, data buffered    buffered, written out in blocks
//   failed     temporary file, to be abandoned  ignored; Register refuses
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() { Abandon(); }

  // Creates the temporary file for the final name; false when it cannot.
  bool Open(const std::string& finalName);
  bool IsOpen() const { return state_ != State::closed; }
  bool Failed() const { return state_ == State::failed; }

  void Put(char ch);
  void Write(const char* p, size_t n);
  int64_t Pos() const { return pos_; }  // bytes written so far

  // Writes out everything, fsyncs and closes; the file stays temporary. False
  // (and the file is abandoned) when any of it failed.
  bool Finish();
  // Renames the finished temporary file to its final name. False (and the file
  // is abandoned) when the rename failed.
  bool Publish();
  // Finish, then Publish.
  bool Register() { return Finish() && Publish(); }
  // Removes the temporary file; the final name is untouched.
  void Abandon() noexcept;

 private:
  enum class State { closed, open, failed };
  void FlushBuffer();

  State state_ = State::closed;
  int fd_ = -1;
  int slot_ = -1;
  bool finished_ = false;
  int64_t pos_ = 0;
  std::string finalName_;
  std::vector<char> buf_;
};

// A file read through a small buffer. Past the end every byte is 0 and eof is set.
class OldFile {
 public:
  OldFile() = default;
  OldFile(const OldFile&) = delete;
  OldFile& operator=(const OldFile&) = delete;
  ~OldFile() { Close(); }

  // Opens name found along the search path; false when there is none.
  bool Open(const char* name);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  unsigned char Read();            // next byte, or 0 (and eof) past the end
  size_t ReadBlock(char* p, size_t n);  // up to n bytes; 0 at the end
  bool eof() const { return eof_; }

 private:
  bool Fill();

  int fd_ = -1;
  bool eof_ = false;
  size_t pos_ = 0, len_ = 0;
  char buf_[4096];
};

}  // namespace OPM
