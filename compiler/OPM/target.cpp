/*
 * Fills the global sizes and alignments, either from pelk.par or from a built-in table, and then
 * derives the value limits from them. GetProperties runs the two steps in that order, because
 * ComputeLimits reads whatever sizes are in place. Failures in the parameter file are collected in
 * parFailed and do not stop the derivation.
 */
#include "OPM/target.h"

#include <string>

#include "OPM/diag.h"
#include "OPM/files.h"
#include "OPM/log.h"
#include "OPM/options.h"
#include "OPM/output.h"
#include "OPM/source.h"
#include "version/version.h"

namespace OPM {

int ByteSize, CharSize, BoolSize, SIntSize, IntSize, LIntSize, SetSize, RealSize,
    LRealSize, PointerSize, ProcSize, RecSize;
int CharAlign, BoolAlign, SIntAlign, IntAlign, LIntAlign, SetAlign, RealAlign,
    LRealAlign, PointerAlign, ProcAlign, RecAlign;
// Set by the ENDIAN entry of a parameter file; the built-in targets do not touch them.
int ByteOrder, BitOrder;

int64_t MinSInt, MaxSInt, MinInt, MaxInt, MinLInt, MaxLInt, MaxIndex;
int MaxSet;
double MinReal, MaxReal, MinLReal, MaxLReal;

bool parFailed = false;

namespace {

// One built-in target: its message and its sizes and alignments.
struct BuiltIn {
  const char* message;
  int intSize, intAlign, lintSize, lintAlign, setSize, setAlign, realSize, realAlign,
      lrealSize, lrealAlign, procSize, procAlign, ptrSize, ptrAlign;
};

constexpr BuiltIn x86_64 = {" GNU x86_64 target", 4, 4, 8, 8, 8, 8, 4, 4, 8, 8, 8, 8, 8, 8};
constexpr BuiltIn armv7 = {" GNU armv7 target", 2, 2, 4, 4, 4, 4, 4, 4, 8, 8, 4, 4, 4, 4};
// Differs from armv7 only in aligning LONGREAL to 4 instead of 8.
constexpr BuiltIn generic = {" generic target, like GNU x86 system",
                             2, 2, 4, 4, 4, 4, 4, 4, 8, 4, 4, 4, 4, 4};

const BuiltIn& BuiltInTarget(int which) {
  if (which == 1) return x86_64;
  if (which == 2) return armv7;
  return generic;
}

void SetBuiltIn(const BuiltIn& t) {
  ByteSize = CharSize = BoolSize = SIntSize = 1;
  CharAlign = BoolAlign = SIntAlign = 1;
  IntSize = t.intSize; IntAlign = t.intAlign;
  LIntSize = t.lintSize; LIntAlign = t.lintAlign;
  SetSize = t.setSize; SetAlign = t.setAlign;
  RealSize = t.realSize; RealAlign = t.realAlign;
  LRealSize = t.lrealSize; LRealAlign = t.lrealAlign;
  ProcSize = t.procSize; ProcAlign = t.procAlign;
  PointerSize = t.ptrSize; PointerAlign = t.ptrAlign;
  RecSize = 1; RecAlign = 1;
}

// Smallest and largest value of a signed integer of size bytes; 0 and 0 for a
// size the compiler cannot represent (only after a failed parameter file).
void SignedLimits(int size, int64_t& min, int64_t& max) {
  if (size < 1 || size > 8) {
    min = max = 0;
    return;
  }
  // For size 2, half is 32768, giving 32767 and -32768. For size 8 it is 2^63, which fits only the
  // unsigned type, so min is built from max.
  uint64_t half = uint64_t{1} << (8 * size - 1);
  max = static_cast<int64_t>(half - 1);
  min = -max - 1;
}

// Any other size leaves max as it was.
void RealMax(int size, double& max) {
  if (size == 4) max = 3.40282346E38;
  else if (size == 8) max = 1.79769296342094E308;
}

void LoadParFile() {
  LogWStr("loading type sizes from pelk.par");
  LogWLn();
  std::string path = Locate("pelk.par"), chars;
  if (path.empty() || !ReadText(path.c_str(), chars) || chars.empty()) {
    Mark(-156, -1);
    parFailed = true;
    return;
  }
  if (!ReadParameters(chars.data(), static_cast<int64_t>(chars.size()))) parFailed = true;
  // The file has no entry for BYTE, so its size follows CHAR, even when some entries failed.
  ByteSize = CharSize;
}

}  // namespace

void ComputeLimits() {
  SignedLimits(SIntSize, MinSInt, MaxSInt);
  SignedLimits(IntSize, MinInt, MaxInt);
  SignedLimits(LIntSize, MinLInt, MaxLInt);
  RealMax(RealSize, MaxReal);
  RealMax(LRealSize, MaxLReal);
  MinReal = -MaxReal;
  MinLReal = -MaxLReal;
  // Elements count from 0, so a SET of 8 bytes ends at 63.
  MaxSet = 8 * SetSize - 1;
  MaxIndex = MaxLInt;
}

void GetProperties() {
  parFailed = false;
  if (useParFile) {
    LoadParFile();
  } else {
    UseBuiltInTarget(version::defaultTarget);
    LogWStr("not using pelk.par file");
    LogWLn();
  }
  ComputeLimits();
}

// Changes sizes and alignments but not the limits; a caller other than GetProperties must run
// ComputeLimits afterwards.
void UseBuiltInTarget(int which) {
  LogWStr(BuiltInTarget(which).message);
  LogWLn();
  SetBuiltIn(BuiltInTarget(which));
}

// The suffix must directly follow the constant's digits in the output, so call this right after
// writing them.
void PromoteIntConstToLInt() {
  if (!has(opt, optAnsi)) Write('L');
}

}  // namespace OPM
