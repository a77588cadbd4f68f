#pragma once
// Source texts as a text reader delivers them: the file's format decides which
// of its bytes are characters.
//
//   format    recognised by              characters
//   plain     anything else              every byte of the file; LF reads as CR
//   text      0F0X ?? or 01X 0F0X        the runs of the header: a piece gives
//                                        its body bytes as stored, an element 1CX
//   document  0F7X 07X                   the body as plain characters
//
// A header is outside input and is never trusted beyond the file:
//  - runs are taken in order while each descriptor is complete and in range
//    (font numbers 1..31, element kinds 1..63, names terminated, element data
//    inside the file); the first one that is not ends the text;
//  - a piece (or a document body) that reaches past the end of the file is cut
//    at the end of the file and ends the text;
//  - the text's length is what its runs deliver; the stored length is not used.
// No byte outside the file is ever read, whatever the header says.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OPM {

enum class TextFormat { Plain, TextFile, Document };

// A run: len characters; a piece reads the file bytes [org, org+len), an
// element (org unused) reads as one 1CX.
struct TextRun {
  int64_t org;
  int64_t len;
  bool elem;
};

struct TextLayout {
  TextFormat format;
  bool ascii;                 // a line feed of the file reads as a carriage return
  std::vector<TextRun> runs;  // every run lies inside the file
};

TextLayout DecodeText(std::string_view file);

// The characters of the text, with the bytes below 09X read as blanks.
void DeliverText(std::string_view file, const TextLayout& layout, std::string& chars);

// The same for a whole file that is no longer needed; a plain file's bytes
// become the characters without a copy.
void DeliverText(std::string&& file, std::string& chars);

// The translations of a reader applied to characters in place: bytes below 09X
// as blanks and, when ascii, LF as CR.
void TranslateChars(std::string& chars, bool ascii);

}  // namespace OPM
