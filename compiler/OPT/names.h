#pragma once
// Internal to OPT: comparison of names for the name trees. Every lookup meets
// a dozen or more objects on its way down, and a call of strcmp for each one
// cost more than the rest of the walk. Here the key is prepared once per
// lookup, as big-endian words, so that meeting an object costs a load, a
// byte swap, a mask and a compare for each eight characters they share.
//
// The order is strcmp's (unsigned bytes up to the first 0X). An object's name
// is read as its whole OPS::Name array; bytes after its 0X may hold anything,
// since they are compared only where the key has not ended and so differ from
// the key at the object's 0X or before.
#include <bit>
#include <cstdint>
#include <cstring>

#include "OPS/OPS.h"

namespace OPT {

class NameKey {
 public:
  explicit NameKey(const char* s) : original_(s) {
    size_t n = strnlen(s, sizeof(OPS::Name));
    fits_ = n < sizeof(OPS::Name) && std::endian::native == std::endian::little;
    if (!fits_) return;
    char text[sizeof(OPS::Name)] = {};
    std::memcpy(text, s, n);
    words_ = static_cast<int>(n / 8) + 1;  // the last one holds the 0X
    for (int w = 0; w < words_; ++w) {
      uint64_t v;
      std::memcpy(&v, text + 8 * w, 8);
      word_[w] = __builtin_bswap64(v);
      mask_[w] = ~uint64_t{0};
    }
    size_t tail = n % 8 + 1;  // bytes of the last word up to and including the 0X
    if (tail < 8) mask_[words_ - 1] = ~(~uint64_t{0} >> (8 * tail));
  }

  // <0, 0 or >0 as the key is below, equal to or above name.
  int Compare(const OPS::Name& name) const {
    if (!fits_) return std::strcmp(original_, name);
    // Most objects met differ from the key in the first eight characters.
    uint64_t v = Word(name, 0);
    if (v != word_[0]) return word_[0] < v ? -1 : 1;
    for (int w = 1; w < words_; ++w) {
      v = Word(name, w);
      if (v != word_[w]) return word_[w] < v ? -1 : 1;
    }
    return 0;
  }

 private:
  const char* original_;
  bool fits_;     // at most 31 characters on a little-endian host; else strcmp
  int words_ = 0;
  uint64_t word_[sizeof(OPS::Name) / 8] = {};
  uint64_t mask_[sizeof(OPS::Name) / 8] = {};  // the last word's ends after the 0X

  // Characters 8w..8w+7 of name as a big-endian number, cut where the key ends.
  uint64_t Word(const OPS::Name& name, int w) const {
    uint64_t v;
    std::memcpy(&v, name + 8 * w, 8);
    return __builtin_bswap64(v) & mask_[w];
  }
};

inline int CompareNames(const NameKey& key, const OPS::Name& name) { return key.Compare(name); }

}  // namespace OPT
