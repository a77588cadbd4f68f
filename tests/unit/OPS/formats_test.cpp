// One source stored as a plain file, a text file and a document file scans to
// the same symbols at the same positions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "../OPM/text_build.h"
#include "OPM/diag.h"
#include "OPM/options.h"
#include "OPM/source.h"
#include "scan_util.h"

namespace {

std::string ScanFile(const std::string& bytes, bool lineNo) {
  char name[] = "/tmp/pelk-formats-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  std::string chars;
  EXPECT_TRUE(OPM::ReadText(name, chars));
  std::remove(name);
  OPM::useLineNo = lineNo;
  OPM::StartPositions(lineNo ? 256 : 0);
  OPM::OpenSource(chars);
  std::string out = ScanPositions();
  OPM::useLineNo = false;
  return out;
}

const char* const lines[] = {
    "MODULE Shapes; (* a (* nested *) comment *)\n",
    "  CONST max = 0FFH; c = 41X; r = 1.5E3; s = \"two words\";\n",
    "  VAR a: ARRAY 10 OF INTEGER;\n",
    "BEGIN a[0] := max DIV 2; IF r >= 1..2 THEN END\n",
    "END Shapes.\n",
};

TEST(SourceFormats, SameSymbolsAndPositions) {
  UseLongint(8);
  std::string plain, stored;
  for (const char* l : lines) {
    plain += l;
    std::string cr = l;
    cr.back() = '\r';  // text files store line ends as CR
    stored += cr;
  }
  // The text file splits the source into several pieces, as an editor leaves it.
  std::string text = textbuild::TextFile({{stored.substr(0, 50)}, {stored.substr(50, 7)}, {stored.substr(57)}});
  std::string doc = textbuild::DocumentFile({{plain}});
  for (bool lineNo : {false, true}) {
    std::string expect = ScanFile(plain, lineNo);
    EXPECT_NE(expect.find("id:Shapes"), std::string::npos);
    EXPECT_EQ(ScanFile(text, lineNo), expect) << "text file, line numbers " << lineNo;
    EXPECT_EQ(ScanFile(doc, lineNo), expect) << "document file, line numbers " << lineNo;
  }
}

TEST(SourceFormats, AnElementIsWhiteSpaceLikeItsCharacter) {
  UseLongint(8);
  std::string text = textbuild::TextFile({{"x :="}, {"", true, "picture"}, {"1;"}});
  EXPECT_EQ(ScanFile(text, false), ScanFile("x :=\x1C" "1;", false));
  EXPECT_NE(ScanFile(text, false).find(":=@1/5 int:1@4/7"), std::string::npos);
}

}  // namespace
