/*
 * Turns source text into a readable dump of the symbols the scanner delivers, for tests to compare
 * as strings. Scan opens its own source, collects the symbols up to the end and extracts the
 * errors from the captured log. ScanPositions works on a source the caller has already opened and
 * adds positions instead of errors. Both read the scanner's global state right after each
 * OPS::Get, before the next call can change it.
 */
#include "scan_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "OPM/OPM.h"
#include "OPM/text.h"
#include "OPS/OPS.h"

void UseLongint(int bytes) { OPM::LIntSize = bytes; }

namespace {

// Indexed by symbol number, so the order must follow the OPS constants; the assertion below checks
// only the length, not the order.
const char* const symText[] = {
    "null", "*", "/", "DIV", "MOD", "&", "+", "-", "OR", "=", "#", "<", "<=", ">", ">=",
    "IN", "IS", "^", ".", ",", ":", "..", ")", "]", "}", "OF", "THEN", "DO", "TO", "BY",
    "(", "[", "{", "~", ":=", "number", "NIL", "string", "ident", ";", "|", "END", "ELSE",
    "ELSIF", "UNTIL", "IF", "CASE", "WHILE", "REPEAT", "FOR", "LOOP", "WITH", "EXIT",
    "RETURN", "ARRAY", "RECORD", "POINTER", "BEGIN", "CONST", "TYPE", "VAR", "PROCEDURE",
    "IMPORT", "MODULE", "eof"};
static_assert(sizeof symText / sizeof symText[0] == OPS::symEof + 1);

std::string Token(int sym) {
  char buf[64];
  switch (sym) {
    case OPS::symIdent: return std::string("id:") + OPS::name;
    case OPS::symString:
      return std::string("str:") + OPS::str + "/" + std::to_string(OPS::intval);
    case OPS::symNumber:
      switch (OPS::numtyp) {
        case OPS::numChar: return "char:" + std::to_string(OPS::intval);
        case OPS::numInteger: return "int:" + std::to_string(OPS::intval);
        case OPS::numReal: std::snprintf(buf, sizeof buf, "real:%g", OPS::realval); return buf;
        // Seventeen significant digits tell any two different doubles apart.
        default: std::snprintf(buf, sizeof buf, "lreal:%.17g", OPS::lrlval); return buf;
      }
    default: return symText[sym];
  }
}

void Restart(const std::string& src, bool lineNo) {
  OPM::useLineNo = lineNo;
  OPM::StartPositions(lineNo ? 256 : 0);
  OPM::noerr = true;
  OPM::TextLayout plain{OPM::TextFormat::Plain, true, {{0, static_cast<int64_t>(src.size()), false}}};
  std::string chars;
  OPM::DeliverText(src, plain, chars);
  OPM::OpenSource(chars);
  OPS::Init();
}

// "203@4" for each "pos     4  err 203" of the log (offset mode) or
// "203@L:C" for "line L  pos C  err 203".
std::string ErrorsOf(const std::string& log) {
  static const std::regex line(R"((?:line (\d+)  pos (\d+)|pos +(-?\d+))  err (\d+))");
  std::string out;
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    // Groups 1 and 2 match only in line mode, group 3 only in offset mode; group 4 is the error
    // number in both.
    const std::smatch& m = *it;
    if (!out.empty()) out += ' ';
    out += m[4].str() + "@" + (m[1].matched ? m[1].str() + ":" + m[2].str() : m[3].str());
  }
  return out;
}

}  // namespace

ScanDump Scan(const std::string& src, bool lineNo) {
  Restart(src, lineNo);
  testing::internal::CaptureStdout();
  ScanDump d;
  // The bound ends the loop even if the scanner never delivers symEof.
  for (int n = 0; n < 100000; ++n) {
    int sym;
    OPS::Get(sym);
    if (!d.tokens.empty()) d.tokens += ' ';
    d.tokens += Token(sym);
    if (sym == OPS::symEof) break;
  }
  // Buffered log text must reach stdout before the capture is taken, or errors would be missing
  // from the dump.
  OPM::LogFlush();
  d.errors = ErrorsOf(testing::internal::GetCapturedStdout());
  OPM::useLineNo = false;
  return d;
}

std::string ScanPositions() {
  OPS::Init();
  std::string out;
  for (int n = 0; n < 100000; ++n) {
    int sym;
    OPS::Get(sym);
    // curpos includes the character read ahead: after := in "x := 1" it is 5, not 4.
    out += Token(sym) + "@" + std::to_string(OPM::errpos) + "/" + std::to_string(OPM::curpos) + " ";
    if (sym == OPS::symEof) break;
  }
  return out;
}
