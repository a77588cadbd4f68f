#pragma once
// Source input: opens the next file of the command line as a text (plain, text
// file or document file) and delivers its characters with positions.
//
// Invariants: the characters of the current source are held whole in memory;
// Get delivers them in order, then 0X for ever, so the only 0X the scanner sees
// is the end of the text. Positions follow diag.h: offset+1, or line*256+column
// with the column held at 255 and a line end moving to column 0 of the next line.
#include <cstdint>
#include <string>

#include "OPM/diag.h"
#include "OPM/options.h"

namespace OPM {

void Init(bool& done, char* mname /* 256 characters */);

// The read state of the current source as a value. The scanner takes a copy
// for one symbol so that the state lives in registers while it reads, and puts
// it back before anyone else looks at curpos; in between the globals are stale.
// Get has no call and no store through a pointer: a loop over it compiles to a
// few instructions a character.
struct Reader {
  const char* next;  // next character of the source
  const char* end;   // one past its last
  int64_t pos;       // curpos: the position of the character last delivered
  bool lines;        // useLineNo

  // The position after delivering c in line-number mode.
  static int64_t LinePos(int64_t pos, char c) {
    if (c == '\r') return (pos / 256 + 1) * 256;
    return pos % 256 == 255 ? pos : pos + 1;
  }

  char Get() {
    char c = next != end ? *next++ : '\0';
    pos = lines ? LinePos(pos, c) : pos + 1;
    return c;
  }
};

namespace sourceDetail {
extern const char* next;  // next character of the current source
extern const char* end;   // one past its last
}  // namespace sourceDetail

inline Reader TakeReader() { return {sourceDetail::next, sourceDetail::end, curpos, useLineNo}; }

inline void PutReader(const Reader& r) {
  sourceDetail::next = r.next;
  curpos = r.pos;
}

inline void Get(char& ch) {
  Reader r = TakeReader();
  char c = r.Get();
  PutReader(r);
  ch = c;
}

// The characters a text reader delivers for the file at path, as a string:
// line ends as 0DX, elements as 1CX, control bytes as blanks. False when the
// file cannot be read. Also used for the parameter file. The path is taken as
// given; a caller that wants the search path uses Locate first.
bool ReadText(const char* path, std::string& chars);

// Makes chars the current source, as Init does after reading a file; for tools
// and tests that scan a text without a command line.
void OpenSource(std::string chars);

}  // namespace OPM
