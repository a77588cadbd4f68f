// Decoding of the three source formats into runs over the file's bytes.
#include "OPM/text.h"

#include <algorithm>
#include <utility>

namespace OPM {
namespace {

constexpr unsigned char TextTag = 0xF0, TextVersion = 0x01;
constexpr unsigned char DocTag = 0xF7, DocVersion = 0x07;
constexpr unsigned char ElemChar = 0x1C;
constexpr int MaxFont = 31, MaxElemKind = 63;

// Bounds-checked little-endian reads over the file; a read that does not fit
// fails and leaves the cursor where it was.
struct Cursor {
  std::string_view file;
  int64_t pos;

  bool Byte(int& b) {
    if (pos < 0 || pos >= static_cast<int64_t>(file.size())) return false;
    b = static_cast<unsigned char>(file[pos++]);
    return true;
  }
  bool Int32(int64_t& v) {
    if (pos < 0 || pos + 4 > static_cast<int64_t>(file.size())) return false;
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(file[pos + i]);
    pos += 4;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool SkipName() {  // characters up to and including 0X
    for (int64_t p = pos; p >= 0 && p < static_cast<int64_t>(file.size()); ++p)
      if (file[p] == '\0') {
        pos = p + 1;
        return true;
      }
    return false;
  }
  bool Skip(int64_t n) {
    if (n < 0 || pos < 0 || n > static_cast<int64_t>(file.size()) - pos) return false;
    pos += n;
    return true;
  }
};

int64_t FileSize(std::string_view file) { return static_cast<int64_t>(file.size()); }

// Adds the piece [org, org+len) cut to the file; false when it was cut (or lies
// outside), which ends the text.
bool AddPiece(std::vector<TextRun>& runs, std::string_view file, int64_t org, int64_t len) {
  if (len <= 0) return true;
  if (org < 0 || org >= FileSize(file)) return false;
  int64_t avail = FileSize(file) - org;
  int64_t taken = std::min(len, avail);
  runs.push_back({org, taken, false});
  return taken == len;
}

// One element descriptor after its plen: W, H, kind (names at first use), data.
bool SkipElement(Cursor& c, int64_t span, int& kinds) {
  int64_t w, h;
  int eno;
  if (!c.Int32(w) || !c.Int32(h) || !c.Byte(eno)) return false;
  if (eno < 1 || eno > MaxElemKind) return false;
  if (eno > kinds) {
    kinds = eno;
    if (!c.SkipName() || !c.SkipName()) return false;
  }
  return c.Skip(span);
}

// The text block after the tag: hlen, run descriptors up to a 0, text length, body.
void DecodeTextBlock(std::string_view file, std::vector<TextRun>& runs) {
  Cursor c{file, 2};
  int64_t hlen;
  if (!c.Int32(hlen)) return;
  int64_t pos = hlen;  // the body follows the header; hlen counts from the tag
  int fonts = 0, kinds = 0;
  for (;;) {
    int fno, col, voff;
    int64_t plen;
    if (!c.Byte(fno) || fno == 0) return;
    if (fno > MaxFont) return;
    if (fno > fonts) {
      fonts = fno;
      if (!c.SkipName()) return;
    }
    if (!c.Byte(col) || !c.Byte(voff) || !c.Int32(plen)) return;
    if (plen > 0) {
      if (!AddPiece(runs, file, pos, plen)) return;
      pos += plen;
    } else {
      if (!SkipElement(c, -plen, kinds)) return;
      runs.push_back({0, 1, true});
      pos += 1;
    }
  }
}

// 26 bytes of document header, then a text block whose body is read as plain
// characters: hlen at 28, the length at 22+hlen, the body from 26+hlen.
void DecodeDocument(std::string_view file, std::vector<TextRun>& runs) {
  Cursor c{file, 28};
  int64_t hlen, len;
  if (!c.Int32(hlen)) return;
  c.pos = 22 + hlen;
  if (!c.Int32(len)) return;
  AddPiece(runs, file, 26 + hlen, len);
}

}  // namespace

TextLayout DecodeText(std::string_view file) {
  TextLayout t{TextFormat::Plain, true, {}};
  int tag = file.size() > 0 ? static_cast<unsigned char>(file[0]) : 0;
  int version = file.size() > 1 ? static_cast<unsigned char>(file[1]) : 0;
  if (tag == TextTag || (tag == TextVersion && version == TextTag)) {
    t.format = TextFormat::TextFile;
    t.ascii = false;
    DecodeTextBlock(file, t.runs);
  } else if (tag == DocTag && version == DocVersion) {
    t.format = TextFormat::Document;
    DecodeDocument(file, t.runs);
  } else {
    AddPiece(t.runs, file, 0, FileSize(file));
  }
  return t;
}

// What a reader makes of one byte: control bytes read as blanks (the only 0X a
// reader of the text sees is its end) and lf, which is CR for plain bytes.
inline unsigned char ReaderChar(unsigned char c, unsigned char lf) {
  if (c < 0x09) c = ' ';
  return c == 0x0A ? lf : c;
}

void TranslateChars(std::string& chars, bool ascii) {
  // Blocks of a fixed length let the compiler translate a block with vector
  // instructions; this pass touches every byte of every source.
  constexpr size_t Block = 64;
  const unsigned char lf = ascii ? 0x0D : 0x0A;
  unsigned char* p = reinterpret_cast<unsigned char*>(chars.data());
  const size_t n = chars.size();
  size_t i = 0;
  for (; n - i >= Block; i += Block)
    for (size_t k = 0; k < Block; ++k) p[i + k] = ReaderChar(p[i + k], lf);
  for (; i < n; ++i) p[i] = ReaderChar(p[i], lf);
}

void DeliverText(std::string_view file, const TextLayout& layout, std::string& chars) {
  int64_t total = 0;
  for (const TextRun& r : layout.runs) total += r.len;
  chars.clear();
  chars.reserve(static_cast<size_t>(total));
  for (const TextRun& r : layout.runs) {
    if (r.elem)
      chars.push_back(static_cast<char>(ElemChar));
    else
      chars.append(file.substr(static_cast<size_t>(r.org), static_cast<size_t>(r.len)));
  }
  TranslateChars(chars, layout.ascii);
}

void DeliverText(std::string&& file, std::string& chars) {
  TextLayout layout = DecodeText(file);
  bool whole = layout.runs.size() == 1 && !layout.runs[0].elem && layout.runs[0].org == 0 &&
               layout.runs[0].len == static_cast<int64_t>(file.size());
  if (!whole) {
    DeliverText(file, layout, chars);
    return;
  }
  chars = std::move(file);  // a plain file is its own text: translate in place
  TranslateChars(chars, layout.ascii);
}

}  // namespace OPM
