#pragma once
// Source input: opens the next file of the command line as a text (plain, text
// file or document file) and delivers its characters with positions.

namespace OPM {

void Init(bool& done, char* mname /* 256 characters */);
void Get(char& ch);

}  // namespace OPM
