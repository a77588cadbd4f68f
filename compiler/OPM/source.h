#pragma once
// Source input: opens the next file of the command line as a text (plain, text
// file or document file) and delivers its characters with positions.
#include <string>

namespace OPM {

void Init(bool& done, char* mname /* 256 characters */);
void Get(char& ch);

// The characters a text reader delivers for the file at path, as a string:
// line ends as 0DX, elements as 1CX, control bytes as blanks. False when the
// file cannot be read. Also used for the parameter file.
bool ReadText(const char* path, std::string& chars);

}  // namespace OPM
