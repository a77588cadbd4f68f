// Cost of reading a large source: the bare file read, the text decoding, the
// character stream, and the whole scan, each the best of several runs.
//
//   bench_scanner [megabytes [stage]]
//
// With a stage (read, text, get or scan) only that stage runs, once: for
// instruction counts under valgrind --tool=callgrind, which do not depend on
// the load of a shared machine.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "OPM/OPM.h"
#include "OPS/OPS.h"

namespace {

// main repeats this module text until the requested size is reached, writes it to a temporary file
// and times functions that take its path. The stages build on each other: decoding includes
// reading, and the character and symbol loops both start with decoding. The difference between two
// rows therefore shows the cost of a layer, and the raw read is the unit for the printed ratios.
const char* const fragment =
    "MODULE Bench; (* a comment (* nested *) *)\n"
    "  IMPORT Out;\n"
    "  CONST max = 0FFFFH; limit = 1000000; ratio = 1.25E3; name = \"bench mark\";\n"
    "  TYPE Node = POINTER TO NodeDesc; NodeDesc = RECORD key: LONGINT; next: Node END;\n"
    "  VAR list: Node; i, sum: LONGINT; x: REAL;\n"
    "  PROCEDURE Insert(key: LONGINT); VAR n: Node;\n"
    "  BEGIN NEW(n); n.key := key; n.next := list; list := n END Insert;\n"
    "BEGIN\n"
    "  FOR i := 0 TO limit - 1 DO IF i MOD 3 = 0 THEN Insert(i) ELSE INC(sum, i DIV 2) END END;\n"
    "  x := ratio * 2.5; Out.String(name); Out.Ln\n"
    "END Bench.\n";

// Keeps the minimum, since other load on the machine can only add time to a run.
template <class F>
double BestSeconds(F f, int runs = 5) {
  double best = 1e9;
  for (int r = 0; r < runs; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (s < best) best = s;
  }
  return best;
}

size_t RawRead(const char* path) {
  int fd = ::open(path, O_RDONLY);
  struct stat st;
  std::string bytes;
  // Reserving the file size keeps regrowth of the string out of the measured time.
  if (::fstat(fd, &st) == 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
  ::close(fd);
  return bytes.size();
}

size_t Characters(const char* path) {
  std::string chars;
  OPM::ReadText(path, chars);
  OPM::OpenSource(std::move(chars));
  size_t n = 0;
  // The comma expression fetches first and tests afterwards, so the closing '\0' is not counted.
  for (char ch; OPM::Get(ch), ch != '\0';) ++n;
  return n;
}

size_t Symbols(const char* path) {
  std::string chars;
  OPM::ReadText(path, chars);
  OPM::OpenSource(std::move(chars));
  OPM::StartPositions(0);
  OPS::Init();
  size_t n = 0;
  // symNull only gets the loop started; the end symbol is counted too, because ++n runs after each
  // Get.
  for (int sym = OPS::symNull; sym != OPS::symEof; ++n) OPS::Get(sym);
  return n;
}

struct Stage {
  const char* name;
  const char* label;
  size_t (*run)(const char* path);
};

size_t TextChars(const char* path) {
  std::string c;
  OPM::ReadText(path, c);
  return c.size();
}

// The raw read stays first, because main divides the later times by its result.
const Stage stages[] = {
    {"read", "read the file", RawRead},
    {"text", "ReadText (read + decode)", TextChars},
    {"get", "ReadText + Get every char", Characters},
    {"scan", "ReadText + scan (OPS::Get)", Symbols},
};

}  // namespace

int main(int argc, char** argv) {
  size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10;
  const char* only = argc > 2 ? argv[2] : nullptr;
  std::string src;
  while (src.size() < megabytes * 1000000) src += fragment;
  // mkstemp writes the final name into this array, so it cannot be a string literal.
  char path[] = "/tmp/pelk-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, src.data(), src.size()) != static_cast<ssize_t>(src.size())) return 1;
  close(fd);
  OPM::LIntSize = 8;

  double raw = 0;
  for (const Stage& st : stages) {
    if (only && std::strcmp(only, st.name) != 0) continue;
    size_t count = 0;
    double s = BestSeconds([&] { count = st.run(path); }, only ? 1 : 5);
    // raw stays 0 when another stage runs alone, and the ratio is then left out; 20 ms raw and 50
    // ms here print 2.50.
    if (st.run == RawRead) raw = s;
    std::printf("%-28s %8.1f ms", st.label, s * 1e3);
    if (raw > 0) std::printf("  %6.2f x read", s / raw);
    std::printf("  (%zu)\n", count);
  }
  std::remove(path);
  return 0;
}
