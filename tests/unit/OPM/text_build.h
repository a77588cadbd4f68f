#pragma once
// Builds text files and document files byte by byte, for tests of the readers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace textbuild {

inline void Int32(std::string& s, int64_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// A run of the body: characters, or an element with data bytes.
struct Run {
  std::string chars;  // for a piece
  bool elem = false;
  std::string data;   // for an element
  Run(std::string c) : chars(std::move(c)) {}
  Run(std::string c, bool e, std::string d) : chars(std::move(c)), elem(e), data(std::move(d)) {}
};

// The text block as stored after a tag: hlen, run descriptors, 0, length, body.
inline std::string Block(const std::vector<Run>& runs) {
  std::string hdr, body;
  bool fontNamed = false, kindNamed = false;
  for (const Run& r : runs) {
    hdr.push_back(1);  // font number
    if (!fontNamed) {
      hdr += std::string("Syntax10.Scn.Fnt") + '\0';
      fontNamed = true;
    }
    hdr.push_back(15);  // colour
    hdr.push_back(0);   // vertical offset
    if (!r.elem) {
      Int32(hdr, static_cast<int64_t>(r.chars.size()));
      body += r.chars;
    } else {
      Int32(hdr, -static_cast<int64_t>(r.data.size()));
      Int32(hdr, 100);  // W
      Int32(hdr, 20);   // H
      hdr.push_back(1); // element kind
      if (!kindNamed) {
        hdr += std::string("Mods") + '\0' + "New" + '\0';
        kindNamed = true;
      }
      hdr += r.data;
      body.push_back(0x1C);
    }
  }
  hdr.push_back(0);
  Int32(hdr, static_cast<int64_t>(body.size()));
  std::string block;
  Int32(block, static_cast<int64_t>(2 + 4 + hdr.size()));
  return block + hdr + body;
}

inline std::string TextFile(const std::vector<Run>& runs) {
  return std::string("\xF0\x01", 2) + Block(runs);
}

inline std::string DocumentFile(const std::vector<Run>& runs) {
  return std::string("\xF7\x07", 2) + std::string(26, '\x55') + Block(runs);
}

}  // namespace textbuild
