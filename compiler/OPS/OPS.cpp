// The scanner: symbols from the characters of the source reader.
#include "OPS/OPS.h"

#include <array>
#include <cstring>

#include "OPM/diag.h"
#include "OPM/source.h"
#include "OPS/scanner.h"

namespace OPS {

Name name;
String str;
int numtyp = 0;
int64_t intval = 0;
float realval = 0.0f;
double lrlval = 0.0;

namespace {

char ch = ' ';  // the current character between two calls of Get

constexpr int MaxIdLen = 31;
constexpr int MaxStrLen = 255;

// Texts padded with 0X to KeywordWidth, compared with name, which Identifier
// pads the same way: one compare of fixed length, no call.
constexpr size_t KeywordWidth = 16;
static_assert(KeywordWidth <= sizeof(Name));
struct Keyword {
  char text[KeywordWidth];
  int sym;
};

// Keywords are recognised in upper case only. Grouped by first letter: an
// identifier is compared only with the keywords of its letter.
constexpr Keyword keywords[] = {
    {"ARRAY", symArray},   {"BEGIN", symBegin},   {"BY", symBy},
    {"CASE", symCase},     {"CONST", symConst},   {"DO", symDo},
    {"DIV", symDiv},       {"END", symEnd},       {"ELSE", symElse},
    {"ELSIF", symElsif},   {"EXIT", symExit},     {"FOR", symFor},
    {"IF", symIf},         {"IN", symIn},         {"IS", symIs},
    {"IMPORT", symImport}, {"LOOP", symLoop},     {"MOD", symMod},
    {"MODULE", symModule}, {"NIL", symNil},       {"OR", symOr},
    {"OF", symOf},         {"PROCEDURE", symProcedure}, {"POINTER", symPointer},
    {"RECORD", symRecord}, {"REPEAT", symRepeat}, {"RETURN", symReturn},
    {"THEN", symThen},     {"TO", symTo},         {"TYPE", symType},
    {"UNTIL", symUntil},   {"VAR", symVar},       {"WHILE", symWhile},
    {"WITH", symWith},
};
constexpr int KeywordCount = sizeof keywords / sizeof keywords[0];

// For each capital letter, the keywords beginning with it: [first, first+count).
struct LetterRange {
  int first = 0, count = 0;
};

constexpr std::array<LetterRange, 26> KeywordsByLetter() {
  std::array<LetterRange, 26> r{};
  for (int k = KeywordCount - 1; k >= 0; --k) {
    LetterRange& l = r[keywords[k].text[0] - 'A'];
    l.first = k;
    ++l.count;
  }
  return r;
}
constexpr std::array<LetterRange, 26> byLetter = KeywordsByLetter();

constexpr bool KeywordsGroupedByLetter() {
  int seen = 0;
  for (const LetterRange& l : byLetter) seen += l.count;
  for (int k = 1; k < KeywordCount; ++k)
    if (keywords[k].text[0] != keywords[k - 1].text[0])
      for (int j = 0; j < k; ++j)
        if (keywords[j].text[0] == keywords[k].text[0]) return false;
  return seen == KeywordCount;
}
static_assert(KeywordsGroupedByLetter(), "keywords of one letter must stand together");

// Symbols of one character that need no look-ahead, by character; -1 for the
// others. A table, as every symbol asks it first.
constexpr std::array<signed char, 256> SingleCharTable() {
  std::array<signed char, 256> t{};
  for (auto& e : t) e = -1;
  const struct {
    char c;
    int sym;
  } singles[] = {
      {'#', symNeq},   {'&', symAnd},  {')', symRParen},    {'*', symTimes},  {'+', symPlus},
      {',', symComma}, {'-', symMinus}, {'/', symSlash},    {';', symSemicolon}, {'=', symEql},
      {'[', symLBrak}, {']', symRBrak}, {'^', symArrow},    {'{', symLBrace}, {'|', symBar},
      {'}', symRBrace}, {'~', symNot},
  };
  for (const auto& e : singles) t[static_cast<unsigned char>(e.c)] = static_cast<signed char>(e.sym);
  return t;
}
constexpr std::array<signed char, 256> singleChar = SingleCharTable();

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// After the first: digits, and every byte above "9" whose (c AND 5FH) is a
// capital letter (a..z, A..Z, C1H..DAH, E1H..FAH), but not "_". A table, as
// this is asked of nearly every character of a source.
constexpr std::array<bool, 256> IdentTailTable() {
  std::array<bool, 256> t{};
  for (int u = 0; u < 256; ++u) {
    int k = u & 0x5F;
    t[u] = (u >= '0' && u <= '9') || (u > '9' && k >= 'A' && k <= 'Z');
  }
  return t;
}
constexpr std::array<bool, 256> identTail = IdentTailTable();

bool IsIdentChar(char c) { return identTail[static_cast<unsigned char>(c)]; }

// name as left by Identifier: its characters, then 0X to the end.
int KeywordOrIdent() {
  const LetterRange& l = byLetter[name[0] - 'A'];
  for (int k = l.first; k < l.first + l.count; ++k)
    if (std::memcmp(keywords[k].text, name, KeywordWidth) == 0) return keywords[k].sym;
  return symIdent;
}

// The characters of a symbol are gathered in a local buffer and copied out
// whole at the end: a store into a global array could alias the reader's
// copies and force them back to memory for every character.

// ident = letter {letter | digit}. name is left padded with 0X to its end.
void Identifier(Scanner& s) {
  char buf[sizeof(Name)] = {};
  size_t i = 0;
  do {
    buf[i++] = s.ch;
    s.Next();
  } while (IsIdentChar(s.ch) && i <= MaxIdLen);
  if (i > MaxIdLen) {
    OPM::err(240);
    i = MaxIdLen;
  }
  buf[i] = '\0';
  std::memcpy(name, buf, sizeof(Name));
}

// string = '"' {char} '"' | "'" {char} "'". One character is a character constant.
int Str(Scanner& s) {
  const char quote = s.ch;
  char buf[MaxStrLen];
  int i = 0;
  for (;;) {
    s.Next();
    if (s.ch == quote) break;
    if (static_cast<unsigned char>(s.ch) < ' ') {
      OPM::err(3);
      break;
    }
    if (i == MaxStrLen) {
      OPM::err(241);
      break;
    }
    buf[i++] = s.ch;
  }
  s.Next();  // the closing quote, or the character that ended the string
  std::memcpy(str, buf, static_cast<size_t>(i));
  str[i] = '\0';
  intval = i + 1;
  if (i == 1) {
    numtyp = numChar;
    intval = static_cast<unsigned char>(str[0]);
    return symNumber;
  }
  return symString;
}

// Entered after "(*". Comments nest; the depth is counted rather than recursed
// so that deep nesting cannot exhaust the stack.
void Comment(Scanner& s) {
  long depth = 1;
  s.Next();
  for (;;) {
    if (s.ch == '(') {
      s.Next();
      if (s.ch == '*') {
        ++depth;
        s.Next();
      }
    } else if (s.ch == '*') {
      s.Next();
      if (s.ch == ')') {
        s.Next();
        if (--depth == 0) return;
      }
    } else if (s.ch == '\0') {
      OPM::err(5);
      return;
    } else {
      s.Next();
    }
  }
}

// A symbol of one character, or of two when the second is c2 (then sym2).
int OneOrTwo(Scanner& s, int sym1, char c2, int sym2) {
  s.Next();
  if (s.ch != c2) return sym1;
  s.Next();
  return sym2;
}

// The symbol starting at ch, which is not white space; -1 after a comment.
int Symbol(Scanner& s) {
  int single = singleChar[static_cast<unsigned char>(s.ch)];
  if (single >= 0) {
    s.Next();
    return single;
  }
  switch (s.ch) {
    case '"':
    case '\'':
      return Str(s);
    case '(':
      s.Next();
      if (s.ch == '*') {
        Comment(s);
        return -1;
      }
      return symLParen;
    case '.': return OneOrTwo(s, symPeriod, '.', symUpto);
    case ':': return OneOrTwo(s, symColon, '=', symBecomes);
    case '<': return OneOrTwo(s, symLss, '=', symLeq);
    case '>': return OneOrTwo(s, symGtr, '=', symGeq);
    case 0x7F:  // left by a number followed by ".."
      s.Next();
      return symUpto;
    default:
      break;
  }
  if (s.ch >= '0' && s.ch <= '9') {
    s = Number(s);
    return symNumber;
  }
  if (IsUpper(s.ch) || IsLower(s.ch)) {
    const bool upper = IsUpper(s.ch);
    Identifier(s);
    return upper ? KeywordOrIdent() : symIdent;
  }
  s.Next();
  return symNull;
}

// errpos is set once per symbol, before white space; a comment starts afresh.
int NextSymbol(Scanner& s) {
  for (;;) {
    OPM::errpos = s.in.pos - 1;
    while (static_cast<unsigned char>(s.ch) <= ' ') {
      if (s.ch == '\0') return symEof;
      s.Next();
    }
    int sym = Symbol(s);
    if (sym >= 0) return sym;
  }
}

}  // namespace

void Init() { ch = ' '; }

void Get(int& sym) {
  Scanner s{OPM::TakeReader(), ch};
  int got = NextSymbol(s);
  OPM::PutReader(s.in);
  ch = s.ch;
  sym = got;
}

}  // namespace OPS
