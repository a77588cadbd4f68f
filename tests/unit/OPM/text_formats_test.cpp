// What a reader delivers from plain files, text files and document files, and
// what it makes of headers that do not fit their file.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "OPM/text.h"
#include "text_build.h"

namespace {

using textbuild::Run;

std::string Chars(const std::string& file) {
  std::string chars;
  OPM::DeliverText(file, OPM::DecodeText(file), chars);
  return chars;
}

void ExpectRunsInsideFile(const std::string& file, const char* what) {
  for (const OPM::TextRun& r : OPM::DecodeText(file).runs) {
    if (r.elem) continue;
    EXPECT_GE(r.org, 0) << what;
    EXPECT_GT(r.len, 0) << what;
    EXPECT_LE(r.org + r.len, static_cast<int64_t>(file.size())) << what;
  }
}

TEST(TextFormats, WellFormedFiles) {
  struct {
    const char* what;
    std::string file;
    std::string chars;
  } cases[] = {
      {"plain: LF reads as CR, CR stays", "a\nb\r\nc", "a\rb\r\rc"},
      {"plain: control bytes read as blanks, 09X..1FX kept",
       std::string("a\0b\x01\x08\x09\x1C\x1F", 8), "a b  \x09\x1C\x1F"},
      {"plain: empty", "", ""},
      {"text file: pieces as stored, LF not translated",
       textbuild::TextFile({{"a\nb\r"}, {"cd"}}), "a\nb\rcd"},
      {"text file: an element reads as 1CX", textbuild::TextFile({{"x"}, {"", true, "0123456789"}, {"y"}}),
       "x\x1Cy"},
      {"text file with the 16-bit tag", std::string("\x01\xF0", 2) + textbuild::Block({{"ok"}}), "ok"},
      {"text file: any second tag byte", std::string("\xF0\x33", 2) + textbuild::Block({{"ok"}}), "ok"},
      {"document: body as plain characters", textbuild::DocumentFile({{"p\nq"}, {"", true, "xyz"}}),
       "p\rq\x1C"},
      {"plain file beginning 01X but not 0F0X", std::string("\x01\x02z", 3), "  z"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Chars(c.file), c.chars) << c.what;
    ExpectRunsInsideFile(c.file, c.what);
  }
}

TEST(TextFormats, FormatIsRecognisedByTheTag) {
  EXPECT_EQ(OPM::DecodeText("MODULE").format, OPM::TextFormat::Plain);
  EXPECT_EQ(OPM::DecodeText(textbuild::TextFile({{"x"}})).format, OPM::TextFormat::TextFile);
  EXPECT_EQ(OPM::DecodeText(textbuild::DocumentFile({{"x"}})).format, OPM::TextFormat::Document);
  // A lone 0F0X byte is a text file whose header is missing: no characters.
  EXPECT_EQ(Chars("\xF0"), "");
}

// Cutting a file anywhere gives a prefix of what the whole file reads as: the
// well-formed runs, a last piece cut at the end of the file, nothing invented.
TEST(TextFormats, TruncatedFilesReadAsAPrefix) {
  const std::string files[] = {
      textbuild::TextFile({{"MODULE M;\r"}, {"", true, "elemdata"}, {" BEGIN END M.\r"}}),
      textbuild::DocumentFile({{"MODULE M; END M.\n"}}),
  };
  for (const std::string& whole : files) {
    const std::string full = Chars(whole);
    ASSERT_FALSE(full.empty());
    // From two bytes on, so that the tag (and with it the format) is kept.
    for (size_t k = 2; k <= whole.size(); ++k) {
      std::string part = Chars(whole.substr(0, k));
      EXPECT_EQ(full.compare(0, part.size(), part), 0) << "cut at " << k;
      ExpectRunsInsideFile(whole.substr(0, k), "truncated");
    }
  }
}

// Header fields that disagree with the file end the text at that run.
TEST(TextFormats, CorruptHeaders) {
  const std::string good = textbuild::TextFile({{"abc"}, {"", true, "dd"}, {"ef"}});
  ASSERT_EQ(Chars(good), "abc\x1C" "ef");
  // Offsets in good: 2 hlen, 6 font number, 7..23 name, 24 col, 25 voff, 26 plen of
  // "abc", 30 font number of the element, 31 col, 32 voff, 33 plen, 37 W, 41 H,
  // 45 kind, 46 "Mods", 51 "New", 55 data, 57 font number of "ef".
  auto With = [&](size_t at, const std::string& bytes) {
    std::string f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  auto I32 = [](int64_t v) {
    std::string s;
    textbuild::Int32(s, v);
    return s;
  };
  struct {
    const char* what;
    std::string file;
    std::string chars;
  } cases[] = {
      {"hlen negative", With(2, I32(-1000)), ""},
      {"hlen beyond the file", With(2, I32(0x7FFFFFFF)), ""},
      {"first piece longer than the file: cut at the end", With(26, I32(0x7FFFFFFF)),
       std::string("abc\x1C" "ef", 6)},
      {"font number above 31", With(6, std::string(1, '\x20')), ""},
      {"font name without its 0X", good.substr(0, 6) + "\x01" + std::string(40, 'N'), ""},
      {"element data longer than the file", With(33, I32(-0x7FFFFFFF)), "abc"},
      {"element data length INT_MIN", With(33, I32(INT32_MIN)), "abc"},
      {"element kind 0", With(45, std::string(1, '\0')), "abc"},
      {"element kind above 63", With(45, std::string(1, '\x40')), "abc"},
  };
  for (auto& c : cases) {
    ExpectRunsInsideFile(c.file, c.what);
    EXPECT_EQ(Chars(c.file), c.chars) << c.what;
  }

  const std::string doc = textbuild::DocumentFile({{"body"}});
  std::string docLong = doc;
  docLong.replace(doc.size() - 8, 4, I32(1000000));  // text length beyond the file
  EXPECT_EQ(Chars(docLong), "body");
  std::string docBad = doc;
  docBad.replace(28, 4, I32(-40));  // length field before the file
  EXPECT_EQ(Chars(docBad), "");
  EXPECT_EQ(Chars(doc.substr(0, 30)), "");  // hlen cut
}

// Arbitrary bytes after a tag never make a reader leave the file.
TEST(TextFormats, RandomHeadersStayInsideTheFile) {
  std::mt19937 rng(12345);
  const std::string seeds[] = {textbuild::TextFile({{"abc"}, {"", true, "dd"}, {"ef"}}),
                               textbuild::DocumentFile({{"xyz"}})};
  for (int round = 0; round < 20000; ++round) {
    std::string f = seeds[round % 2];
    int flips = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < flips; ++k) f[2 + rng() % (f.size() - 2)] = static_cast<char>(rng());
    if (rng() % 4 == 0) f.resize(rng() % f.size());
    std::string chars = Chars(f);
    ExpectRunsInsideFile(f, "random");
    ASSERT_LE(chars.size(), f.size() + f.size() / 16);  // elements need 16 header bytes each
  }
}

}  // namespace
