// The log lines of errors and warnings, in both position modes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/options.h"
#include "../common/log_of.h"

namespace {

void Fresh(bool lineNo) {
  OPM::useLineNo = lineNo;
  OPM::StartPositions(lineNo ? 256 : 0);
  OPM::noerr = true;
}

struct Marked {
  int n;
  int64_t pos;
};

struct Case {
  const char* what;
  bool lineNo;
  std::vector<Marked> marks;
  const char* log;
};

const Case cases[] = {
    {"error with an offset", false, {{0, 123}}, "\n    pos   123  err 0  undeclared identifier"},
    {"error with line and column", true, {{0, 12 * 256 + 5}}, "\n    line 12  pos 5  err 0  undeclared identifier"},
    {"wide offsets are not cut", false, {{2, 12345678}}, "\n    pos12345678  err 2  illegal character in number"},
    {"a number without a text", false, {{6, 500}}, "\n    pos   500  err 6  "},
    {"errors 5 apart: only the first", false, {{1, 100}, {2, 105}},
     "\n    pos   100  err 1  multiply defined identifier"},
    {"9 after is suppressed, 10 after is printed", false, {{1, 100}, {2, 109}, {3, 110}},
     "\n    pos   100  err 1  multiply defined identifier\n    pos   110  err 3  illegal character in string"},
    {"before the last printed one is printed", false, {{1, 100}, {0, 95}},
     "\n    pos   100  err 1  multiply defined identifier\n    pos    95  err 0  undeclared identifier"},
    {"a suppressed error does not move the window", false, {{1, 100}, {2, 108}, {3, 112}},
     "\n    pos   100  err 1  multiply defined identifier\n    pos   112  err 3  illegal character in string"},
    {"the first error is printed even before the text", false, {{5, -1}, {2, 3}},
     "\n    pos    -1  err 5  comment not closed"},
    {"suppression in line mode counts raw positions", true, {{0, 256 * 3 + 250}, {1, 256 * 4 + 1}},
     "\n    line 3  pos 250  err 0  undeclared identifier"},
    {"warning with a position", false, {{-301, 50}}, "\n  pos    50  warning 301  implicit type cast"},
    {"warning with line and column", true, {{-301, 7 * 256}}, "\n  line 7  pos 0  warning 301  implicit type cast"},
    {"warning without a position ends its line", false, {{-156, -1}}, "  warning 156  parameter file not found\n"},
    {"warnings neither suppress nor are suppressed", false, {{0, 100}, {-306, 101}, {1, 105}},
     "\n    pos   100  err 0  undeclared identifier\n  pos   101  warning 306  inappropriate symbol file ignored"},
    {"interface message names the object", false, {{253, 40}}, "\n  M.T is new, compile with option e"},
    {"interface messages are suppressed too", false, {{252, 40}, {249, 41}},
     "\n  M.T is redefined, compile with option s"},
};

TEST(DiagMark, LogLines) {
  // Messages such as 252 and 253 print objname instead of a number, so it must be set before they
  // are marked.
  std::strcpy(OPM::objname, "M.T");
  for (const Case& c : cases) {
    Fresh(c.lineNo);
    std::string log = LogOf([&] {
      for (const Marked& m : c.marks) OPM::Mark(m.n, m.pos);
    });
    EXPECT_EQ(log, c.log) << c.what;
  }
  OPM::useLineNo = false;
}

TEST(DiagMark, ErrorsClearNoerrWarningsDoNot) {
  Fresh(false);
  LogOf([] { OPM::Mark(-301, 5); });
  EXPECT_TRUE(OPM::noerr);
  // noerr is set back between the two marks, so only the second one, 2 past the printed error, can
  // have cleared it.
  LogOf([] {
    OPM::Mark(0, 10);
    OPM::noerr = true;
    OPM::Mark(0, 12);  // suppressed, and still an error
  });
  EXPECT_FALSE(OPM::noerr);
}

TEST(DiagMark, ErrAtCurrentSymbol) {
  struct {
    bool lineNo;
    int64_t errpos;
    const char* log;
  } cases[] = {
      {false, 255, "\n    pos   255  err 0  undeclared identifier"},
      // Column 255 is a line end just read: it shows as column 0 of the next line.
      {true, 3 * 256 + 255, "\n    line 4  pos 0  err 0  undeclared identifier"},
      {true, 3 * 256 + 254, "\n    line 3  pos 254  err 0  undeclared identifier"},
  };
  for (auto& c : cases) {
    Fresh(c.lineNo);
    OPM::errpos = c.errpos;
    EXPECT_EQ(LogOf([] { OPM::err(0); }), c.log);
  }
  OPM::useLineNo = false;
}

TEST(DiagMark, StartPositionsResetsTheWindowPerSource) {
  Fresh(false);
  // Opens a window at 100; the mark at 101 would fall inside it if StartPositions did not close
  // it.
  LogOf([] { OPM::Mark(0, 100); });
  OPM::StartPositions(0);
  EXPECT_EQ(LogOf([] { OPM::Mark(1, 101); }), "\n    pos   101  err 1  multiply defined identifier");
  EXPECT_EQ(OPM::curpos, 0);
  EXPECT_EQ(OPM::errpos, 0);
}

}  // namespace
