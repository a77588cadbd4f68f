#include "OPT/arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace OPT {

namespace {
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kAlign = alignof(std::max_align_t);

size_t RoundUp(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

bool permanentActive = false;
}  // namespace

void* Arena::Allocate(size_t n) {
  // Rounding and the chunk header must not wrap a huge request into a small block.
  if (n > SIZE_MAX / 2) throw std::bad_alloc();
  n = RoundUp(n == 0 ? 1 : n);
  if (n > left_) {
    size_t body = n > kChunk ? n : kChunk;
    size_t head = RoundUp(sizeof(Chunk));
    auto* c = static_cast<Chunk*>(std::malloc(head + body));
    if (c == nullptr) throw std::bad_alloc();
    c->next = chunks_;
    c->size = body;
    chunks_ = c;
    free_ = reinterpret_cast<char*>(c) + head;
    left_ = body;
  }
  void* p = free_;
  free_ += n;
  left_ -= n;
  bytes_ += n;
  std::memset(p, 0, n);
  return p;
}

void Arena::Release() {
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    std::free(chunks_);
    chunks_ = next;
  }
  free_ = nullptr;
  left_ = 0;
  bytes_ = 0;
}

Arena& PermanentArena() {
  static Arena a;
  return a;
}

Arena& ModuleArena() {
  static Arena a;
  return a;
}

void* Allocate(size_t n) {
  return (permanentActive ? PermanentArena() : ModuleArena()).Allocate(n);
}

void UsePermanentArena(bool on) { permanentActive = on; }

}  // namespace OPT
