#pragma once
// Source input: opens the next file of the command line as a text (plain, text
// file or document file) and delivers its characters with positions.
//
// Invariants: the characters of the current source are held whole in memory;
// Get delivers them in order, then 0X for ever, so the only 0X the scanner sees
// is the end of the text. Positions follow diag.h: offset+1, or line*256+column
// with the column held at 255 and a line end moving to column 0 of the next line.
#include <string>

#include "OPM/diag.h"
#include "OPM/options.h"

namespace OPM {

void Init(bool& done, char* mname /* 256 characters */);

// The scanner calls Get for every character, so its common case (offset mode,
// inside the text) is inline; the rest is GetSlow.
namespace sourceDetail {
extern const char* next;  // next character of the current source
extern const char* end;   // one past its last
void GetSlow(char& ch);
}  // namespace sourceDetail

inline void Get(char& ch) {
  if (!useLineNo && sourceDetail::next != sourceDetail::end) {
    ch = *sourceDetail::next++;
    ++curpos;
    return;
  }
  sourceDetail::GetSlow(ch);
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
