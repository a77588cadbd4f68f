// The scanner: symbols from the characters of OPM::Get.
#include "OPS/OPS.h"

#include <cstring>

#include "OPM/diag.h"
#include "OPM/source.h"
#include "OPS/number.h"

namespace OPS {

Name name;
String str;
int numtyp = 0;
int64_t intval = 0;
float realval = 0.0f;
double lrlval = 0.0;

namespace {

char ch = ' ';  // the current character, one ahead of the last symbol

constexpr int MaxIdLen = 31;
constexpr int MaxStrLen = 255;

struct Keyword {
  const char* text;
  int sym;
};

// Keywords are recognised in upper case only.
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

// Symbols of one character that need no look-ahead.
int SingleCharSym(char c) {
  switch (c) {
    case '#': return symNeq;
    case '&': return symAnd;
    case ')': return symRParen;
    case '*': return symTimes;
    case '+': return symPlus;
    case ',': return symComma;
    case '-': return symMinus;
    case '/': return symSlash;
    case ';': return symSemicolon;
    case '=': return symEql;
    case '[': return symLBrak;
    case ']': return symRBrak;
    case '^': return symArrow;
    case '{': return symLBrace;
    case '|': return symBar;
    case '}': return symRBrace;
    case '~': return symNot;
    default: return -1;
  }
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

// After the first: digits, and every byte above "9" whose (c AND 5FH) is a
// capital letter (a..z, A..Z, C1H..DAH, E1H..FAH), but not "_".
bool IsIdentChar(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= '0' && u <= '9') return true;
  unsigned char k = u & 0x5F;
  return u > '9' && k >= 'A' && k <= 'Z';
}

int KeywordOrIdent() {
  for (const Keyword& k : keywords)
    if (k.text[0] == name[0] && std::strcmp(k.text, name) == 0) return k.sym;
  return symIdent;
}

// ident = letter {letter | digit}.
void Identifier() {
  int i = 0;
  do {
    name[i++] = ch;
    OPM::Get(ch);
  } while (IsIdentChar(ch) && i <= MaxIdLen);
  if (i > MaxIdLen) {
    OPM::err(240);
    i = MaxIdLen;
  }
  name[i] = '\0';
}

// string = '"' {char} '"' | "'" {char} "'". One character is a character constant.
int Str() {
  const char quote = ch;
  int i = 0;
  for (;;) {
    OPM::Get(ch);
    if (ch == quote) break;
    if (static_cast<unsigned char>(ch) < ' ') {
      OPM::err(3);
      break;
    }
    if (i == MaxStrLen) {
      OPM::err(241);
      break;
    }
    str[i++] = ch;
  }
  OPM::Get(ch);  // the closing quote, or the character that ended the string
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
void Comment() {
  long depth = 1;
  OPM::Get(ch);
  for (;;) {
    if (ch == '(') {
      OPM::Get(ch);
      if (ch == '*') {
        ++depth;
        OPM::Get(ch);
      }
    } else if (ch == '*') {
      OPM::Get(ch);
      if (ch == ')') {
        OPM::Get(ch);
        if (--depth == 0) return;
      }
    } else if (ch == '\0') {
      OPM::err(5);
      return;
    } else {
      OPM::Get(ch);
    }
  }
}

// The symbol starting at ch, which is not white space; -1 after a comment.
int Symbol() {
  int s = SingleCharSym(ch);
  if (s >= 0) {
    OPM::Get(ch);
    return s;
  }
  switch (ch) {
    case '"':
    case '\'':
      return Str();
    case '(':
      OPM::Get(ch);
      if (ch == '*') {
        Comment();
        return -1;
      }
      return symLParen;
    case '.':
      OPM::Get(ch);
      if (ch == '.') {
        OPM::Get(ch);
        return symUpto;
      }
      return symPeriod;
    case ':':
      OPM::Get(ch);
      if (ch == '=') {
        OPM::Get(ch);
        return symBecomes;
      }
      return symColon;
    case '<':
      OPM::Get(ch);
      if (ch == '=') {
        OPM::Get(ch);
        return symLeq;
      }
      return symLss;
    case '>':
      OPM::Get(ch);
      if (ch == '=') {
        OPM::Get(ch);
        return symGeq;
      }
      return symGtr;
    case 0x7F:  // left by a number followed by ".."
      OPM::Get(ch);
      return symUpto;
    default:
      break;
  }
  if (ch >= '0' && ch <= '9') {
    Number(ch);
    return symNumber;
  }
  if (IsUpper(ch)) {
    Identifier();
    return KeywordOrIdent();
  }
  if (IsLower(ch)) {
    Identifier();
    return symIdent;
  }
  OPM::Get(ch);
  return symNull;
}

}  // namespace

void Init() { ch = ' '; }

void Get(int& sym) {
  for (;;) {
    OPM::errpos = OPM::curpos - 1;
    while (static_cast<unsigned char>(ch) <= ' ') {
      if (ch == '\0') {
        sym = symEof;
        return;
      }
      OPM::Get(ch);
    }
    int s = Symbol();
    if (s >= 0) {
      sym = s;
      return;
    }
  }
}

}  // namespace OPS
