// The parameter file: twelve entries "NAME size align" read with the text
// scanner's rules for names and integers. Any other token (a real, a string, a
// character, a number with hexadecimal letters but no H) is not an integer and
// makes its entry fail.
#include <cstdint>
#include <cstring>

#include "OPM/diag.h"
#include "OPM/target.h"

namespace OPM {

namespace {

enum TokenClass { scInvalid = 0, scName, scString, scInt, scReal, scLongReal, scChar };

// The token last scanned:
//   class   scName: s holds the name | scInt: i the value | other classes: nothing read
struct Token {
  int cls = scChar;
  int64_t i = 0;
  char s[64] = {};
};

// Scanner over the characters of a text; 0X once the text is exhausted.
struct Scanner {
  const char* p;
  const char* end;
  char ch = ' ';  // one character of look-ahead
  Token tok;

  char Next() { return ch = p < end ? *p++ : '\0'; }
};

bool IsLetter(unsigned char ch) { return (ch & 0x5F) >= 'A' && (ch & 0x5F) <= 'Z'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool IsHexLetter(char ch) { return (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'); }
bool ContinuesName(char ch) {
  return IsDigit(ch) || ch == '.' || ch == '/' || ch == '_' || IsLetter(static_cast<unsigned char>(ch));
}

void ScanName(Scanner& S) {
  int n = 0;
  do {
    S.tok.s[n++] = S.ch;
    S.Next();
  } while (ContinuesName(S.ch) && n < 63);
  S.tok.s[n] = '\0';
  S.tok.cls = scName;
}

void ScanString(Scanner& S) {
  int n = 0;
  S.Next();
  while (S.ch != '"' && static_cast<unsigned char>(S.ch) >= 0x20 && n < 63) {
    S.tok.s[n++] = S.ch;
    S.Next();
  }
  S.tok.s[n] = '\0';
  S.Next();
  S.tok.cls = scString;
}

// scale factor = ["+" | "-"] {digit}.
void SkipScaleFactor(Scanner& S) {
  S.Next();
  if (S.ch == '-' || S.ch == '+') S.Next();
  while (IsDigit(S.ch)) S.Next();
}

// Reals are consumed only to find where they end: the file holds integers.
void SkipFraction(Scanner& S, bool hex) {
  S.Next();
  while (IsDigit(S.ch)) S.Next();
  bool isLong = S.ch == 'D';
  if (isLong || S.ch == 'E') SkipScaleFactor(S);
  S.tok.cls = hex ? scInvalid : isLong ? scLongReal : scReal;
}

int DigitValue(char d) {
  if (IsDigit(d)) return d - '0';
  return (d & 0x5F) - 'A' + 10;
}

// The last eight digits, the first of them taken as the sign of 32 bits.
int64_t HexValue(const char* digits, int n) {
  int from = n > 8 ? n - 8 : 0;
  int32_t k = DigitValue(digits[from]);
  if (n - from == 8 && k >= 8) k -= 16;
  for (int j = from + 1; j < n; ++j) k = static_cast<int32_t>(static_cast<uint32_t>(k) * 16u + DigitValue(digits[j]));
  return k;
}

int64_t DecimalValue(const char* digits, int n) {
  uint32_t k = 0;  // wraps like the 32-bit arithmetic it models
  for (int j = 0; j < n; ++j) k = k * 10u + static_cast<uint32_t>(DigitValue(digits[j]));
  return static_cast<int32_t>(k);
}

void ScanNumber(Scanner& S, bool neg) {
  char digits[32];
  int n = 0;
  bool hex = false;
  while (IsDigit(S.ch) || IsHexLetter(S.ch)) {
    hex = hex || !IsDigit(S.ch);
    if (n < 32) digits[n++] = S.ch;
    S.Next();
  }
  if (S.ch == 'H') {
    S.Next();
    S.tok.cls = scInt;
    S.tok.i = HexValue(digits, n);
  } else if (S.ch == '.') {
    SkipFraction(S, hex);
    return;
  } else {
    S.tok.cls = hex ? scInvalid : scInt;
    S.tok.i = DecimalValue(digits, n);
  }
  if (neg) S.tok.i = static_cast<int32_t>(0u - static_cast<uint32_t>(S.tok.i));
}

void Scan(Scanner& S) {
  while (S.ch == '\r' || S.ch == ' ' || S.ch == '\t') S.Next();
  if (IsLetter(static_cast<unsigned char>(S.ch)) || S.ch == '/' || S.ch == '.') return ScanName(S);
  if (S.ch == '"') return ScanString(S);
  bool neg = S.ch == '-';
  if (neg) S.Next();
  if (!IsDigit(S.ch)) {
    S.tok.cls = scChar;
    if (!neg) S.Next();
    return;
  }
  ScanNumber(S, neg);
}

// The numbers are stored into 16-bit values, as the entries are INTEGERs.
bool ScanInteger(Scanner& S, int& val) {
  if (S.tok.cls != scInt) return false;
  val = static_cast<int16_t>(S.tok.i);
  Scan(S);
  return true;
}

bool ValidSize(int v, bool zeroAllowed) {
  return v == 1 || v == 2 || v == 4 || v == 8 || (zeroAllowed && v == 0);
}

// entry = name integer integer. A wrong name consumes nothing, so the next entry
// is compared with the same token.
bool GetProperty(Scanner& S, const char* name, int& size, int& align) {
  if (S.tok.cls != scName || std::strcmp(S.tok.s, name) != 0) {
    Mark(-157, -1);
    return false;
  }
  Scan(S);
  bool ok = true;
  if (!ScanInteger(S, size)) { Mark(-157, -1); ok = false; }
  if (!ScanInteger(S, align)) { Mark(-157, -1); ok = false; }
  return ok;
}

// A size or alignment the layout cannot work with fails its entry as well.
bool GetSizes(Scanner& S, const char* name, int& size, int& align, bool zeroSize) {
  if (!GetProperty(S, name, size, align)) return false;
  if (ValidSize(size, zeroSize) && ValidSize(align, false)) return true;
  Mark(-157, -1);
  return false;
}

// The entries in the order the file holds them; ENDIAN holds two plain numbers.
struct Entry {
  const char* name;
  int* first;
  int* second;
  enum { anyNumbers, sizes, recordSizes } check;
};

const Entry entries[] = {
    {"CHAR", &CharSize, &CharAlign, Entry::sizes},
    {"BOOLEAN", &BoolSize, &BoolAlign, Entry::sizes},
    {"SHORTINT", &SIntSize, &SIntAlign, Entry::sizes},
    {"INTEGER", &IntSize, &IntAlign, Entry::sizes},
    {"LONGINT", &LIntSize, &LIntAlign, Entry::sizes},
    {"SET", &SetSize, &SetAlign, Entry::sizes},
    {"REAL", &RealSize, &RealAlign, Entry::sizes},
    {"LONGREAL", &LRealSize, &LRealAlign, Entry::sizes},
    {"PTR", &PointerSize, &PointerAlign, Entry::sizes},
    {"PROC", &ProcSize, &ProcAlign, Entry::sizes},
    {"RECORD", &RecSize, &RecAlign, Entry::recordSizes},
    {"ENDIAN", &ByteOrder, &BitOrder, Entry::anyNumbers},
};

}  // namespace

bool ReadParameters(const char* chars, int64_t len) {
  Scanner S{chars, chars + len, ' ', Token{}};
  Scan(S);
  bool ok = true;
  for (const Entry& e : entries) {
    bool read = e.check == Entry::anyNumbers
                    ? GetProperty(S, e.name, *e.first, *e.second)
                    : GetSizes(S, e.name, *e.first, *e.second, e.check == Entry::recordSizes);
    ok = ok && read;
  }
  return ok;
}

}  // namespace OPM
