// Numbered diagnostics on the log, in offset or line-number form.
#include "OPM/diag.h"

#include "OPM/log.h"
#include "OPM/options.h"
#include "errors/errors.h"

namespace OPM {

int64_t curpos = 0;
int64_t errpos = 0;
bool noerr = true;
int level = 0;
char objname[64] = "";

namespace {

int64_t lasterrpos = -10;
// No error printed yet in this source: nothing to suppress. (A window placed
// before the text would swallow an error in the very first symbol, whose
// position is one before the first character.)
bool printedOne = false;

constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

bool IsInterfaceMsg(int n) { return n >= 249 && n <= 253; }

// "  pos" and pos in 6 columns, or "  line L  pos C".
void LogPos(int64_t pos) {
  if (useLineNo) {
    LogWStr("  line ");
    LogWNum(FloorDiv(pos, 256), 1);
    LogWStr("  pos ");
    LogWNum(FloorMod(pos, 256), 1);
  } else {
    LogWStr("  pos");
    LogWNum(pos, 6);
  }
}

// "  err n  text" or "  warning n  text" (n negative).
void LogErrMsg(int n) {
  int64_t m = n;
  if (m < 0) {
    LogWStr("  warning ");
    m = -m;
  } else {
    LogWStr("  err ");
  }
  LogWNum(m, 1);
  LogWStr("  ");
  LogWStr(errors::Text(m > errors::MaxMsg ? -1 : static_cast<int>(m)));
}

void MarkError(int n, int64_t pos) {
  noerr = false;
  if (printedOne && pos >= lasterrpos && pos <= lasterrpos + 9) return;
  lasterrpos = pos;
  printedOne = true;
  LogWLn();
  LogWStr("  ");
  if (IsInterfaceMsg(n)) {
    LogWStr(objname);
    LogWStr(errors::InterfaceText(n));
    return;
  }
  // Numbers above 253 are not used as errors; they are printed like ordinary
  // ones rather than as a bare line.
  LogPos(pos);
  LogErrMsg(n);
}

void MarkWarning(int n, int64_t pos) {
  if (pos < 0) {
    LogErrMsg(n);
    LogWLn();
    return;
  }
  LogWLn();
  LogPos(pos);
  LogErrMsg(n);
}

}  // namespace

void Mark(int n, int64_t pos) {
  if (n >= 0)
    MarkError(n, pos);
  else
    MarkWarning(n, pos);
}

void err(int n) {
  // The scanner's errpos is one before curpos; when the current character is a
  // line end that lands on column 255 of the previous line.
  if (useLineNo && FloorMod(errpos, 256) == 255)
    Mark(n, errpos + 1);
  else
    Mark(n, errpos);
}

void StartPositions(int64_t start) {
  curpos = start;
  errpos = start;
  lasterrpos = start - 10;
  printedOne = false;
}

}  // namespace OPM
