// The symbol-file channel: compact integers both ways, typed values through a
// real file, and old files that are wrong or cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "OPM/diag.h"
#include "OPM/options.h"
#include "OPM/output.h"
#include "OPM/symchannel.h"
#include "../common/log_of.h"
#include "files_tmpdir.h"

namespace {

std::vector<int> Encode(int64_t x) {
  unsigned char b[10];
  int n = OPM::EncodeNum(x, b);
  return std::vector<int>(b, b + n);
}

// Decodes from bytes; past the end it yields 0 and counts the reads there.
struct ByteSource {
  std::vector<int> bytes;
  size_t next = 0;
  int beyond = 0;
  unsigned operator()() {
    if (next < bytes.size()) return static_cast<unsigned>(bytes[next++]);
    ++beyond;
    return 0;
  }
};

int64_t Decode(const std::vector<int>& bytes, int* beyond = nullptr) {
  ByteSource src{bytes};
  int64_t v = OPM::DecodeNum([&] { return src(); });
  if (beyond) *beyond = src.beyond;
  return v;
}

}  // namespace

TEST(SymChannel, CompactIntegerBytes) {
  struct Case {
    int64_t x;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {0, {0}},
      {63, {63}},
      {-64, {64}},
      {64, {192, 0}},
      {-65, {191, 127}},
      {-1, {127}},
      {128, {128, 1}},
      {INT32_MAX, {255, 255, 255, 255, 7}},
      {INT32_MIN, {128, 128, 128, 128, 120}},
      {INT64_MAX, {255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
      {INT64_MIN, {128, 128, 128, 128, 128, 128, 128, 128, 128, 127}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.x), c.bytes) << c.x;
    EXPECT_EQ(Decode(c.bytes), c.x) << c.x;
  }
}

TEST(SymChannel, CompactIntegersRoundTrip) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 10000; ++i) {
    int64_t x = static_cast<int64_t>(rng()) >> (rng() % 64);  // all magnitudes
    std::vector<int> b = Encode(x);
    ASSERT_LE(b.size(), 10u);
    ASSERT_EQ(Decode(b), x) << x;
  }
}

TEST(SymChannel, CompactIntegerCutShortOrOverlong) {
  int beyond = 0;
  // The end arrives inside a value: the groups read stay, nothing more is read.
  EXPECT_EQ(Decode({0x80 | 5, 0x80 | 1}, &beyond), 5 + (1 << 7));
  EXPECT_EQ(beyond, 1);
  EXPECT_EQ(Decode({}, &beyond), 0);
  EXPECT_EQ(beyond, 1);
  // More groups than 64 bits hold: the excess is dropped, never shifted into UB.
  std::vector<int> longer(20, 0xFF);
  longer.push_back(0x3F);
  EXPECT_EQ(Decode(longer), -1);
}

class SymFile : public InModuleDir {
 protected:
  // Writes a symbol file through the channel and registers it.
  template <class F>
  void WriteSym(const char* mod, F body) {
    OPM::NewSym(mod);
    body();
    OPM::RegisterNewSym();
    LogOf([] { OPM::CloseFiles(); });
  }
};

TEST_F(SymFile, TypedValuesRoundTrip) {
  WriteSym("M", [] {
    OPM::SymWCh('A');
    OPM::SymWInt(INT64_MIN);
    OPM::SymWInt(300);
    OPM::SymWSet(0x8000000000000001ull);
    OPM::SymWReal(0.5f);
    OPM::SymWLReal(-0.1);
  });
  std::string bytes = Contents("M.sym");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xF7);
  EXPECT_EQ(bytes.substr(bytes.size() - 12, 4), std::string("\0\0\0\x3f", 4));  // 0.5f, low byte first

  bool done = false;
  OPM::OldSym("M", done);
  ASSERT_TRUE(done);
  char ch;
  OPM::SymRCh(ch);
  EXPECT_EQ(ch, 'A');
  EXPECT_EQ(OPM::SymRInt(), INT64_MIN);
  EXPECT_EQ(OPM::SymRInt(), 300);
  uint64_t s;
  OPM::SymRSet(s);
  EXPECT_EQ(s, 0x8000000000000001ull);
  float r;
  OPM::SymRReal(r);
  EXPECT_EQ(r, 0.5f);
  double lr;
  OPM::SymRLReal(lr);
  EXPECT_EQ(lr, -0.1);
  EXPECT_FALSE(OPM::eofSF());

  // Past the end: zero values, and eofSF from then on.
  OPM::SymRCh(ch);
  EXPECT_EQ(ch, '\0');
  EXPECT_TRUE(OPM::eofSF());
  EXPECT_EQ(OPM::SymRInt(), 0);
  OPM::SymRLReal(lr);
  EXPECT_EQ(lr, 0.0);
  EXPECT_TRUE(OPM::eofSF());
  OPM::CloseOldSym();
  LogOf([] { OPM::CloseFiles(); });
}

TEST_F(SymFile, ReadingACutFileEndsAtItsEnd) {
  Put("C.sym", std::string("\xF7\x81\x80", 3));  // an integer without its last byte
  bool done = false;
  OPM::OldSym("C", done);
  ASSERT_TRUE(done);
  EXPECT_EQ(OPM::SymRInt(), 1);
  EXPECT_TRUE(OPM::eofSF());
  float r = 1;
  OPM::SymRReal(r);
  EXPECT_EQ(r, 0.0f);
  LogOf([] { OPM::CloseFiles(); });
}

TEST_F(SymFile, WrongOrMissingFilesAreIgnored) {
  Put("W.sym", "MODULE W;");
  Put("E.sym", "");
  struct Case {
    const char* mod;
    bool warned;
  };
  const Case cases[] = {{"W", true}, {"E", true}, {"Absent", false}};
  for (const auto& c : cases) {
    bool done = true;
    std::string log = LogOf([&] { OPM::OldSym(c.mod, done); });
    EXPECT_FALSE(done) << c.mod;
    EXPECT_EQ(log.find("306") != std::string::npos, c.warned) << c.mod << ": " << log;
    EXPECT_TRUE(OPM::eofSF()) << c.mod;
  }
  EXPECT_TRUE(OPM::noerr);  // a warning is no error
}

TEST_F(SymFile, OnlyARegisteredNewFileReplacesTheOld) {
  Put("K.sym", "old");
  OPM::NewSym("K");
  OPM::SymWInt(1);
  OPM::DeleteNewSym();
  LogOf([] { OPM::CloseFiles(); });
  EXPECT_EQ(Contents("K.sym"), "old");

  OPM::NewSym("K");
  OPM::SymWInt(1);
  LogOf([] { OPM::CloseFiles(); });  // never marked for registration
  EXPECT_EQ(Contents("K.sym"), "old");

  OPM::NewSym("K");
  OPM::SymWInt(1);
  OPM::RegisterNewSym();
  OPM::noerr = false;  // an error after all: nothing is registered
  LogOf([] { OPM::CloseFiles(); });
  EXPECT_EQ(Contents("K.sym"), "old");

  OPM::noerr = true;
  WriteSym("K", [] { OPM::SymWInt(1); });
  EXPECT_EQ(Contents("K.sym"), "\xF7\x01");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"K.sym"}));
}

TEST_F(SymFile, SystemGetsASymbolFileOnlyAsAMainProgram) {
  WriteSym("SYSTEM", [] { OPM::SymWInt(1); });
  EXPECT_FALSE(Exists("SYSTEM.sym"));
  OPM::opt = uint64_t{1} << OPM::optMainProg;
  WriteSym("SYSTEM", [] { OPM::SymWInt(1); });
  EXPECT_TRUE(Exists("SYSTEM.sym"));
}
