/*
 * Takes chunks from malloc when a request does not fit the current one, frees them all in Release,
 * and selects which of two arenas Allocate draws from.
 */
#include "OPT/arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace OPT {

namespace {
constexpr size_t kChunk = 64 * 1024;

Arena permanentArena;
Arena moduleArena;
}  // namespace

namespace arenaDetail {
Arena* active = &moduleArena;
}  // namespace arenaDetail

void* Arena::AllocateInNewChunk(size_t n) {
  // Rounding and the chunk header must not wrap a huge request into a small block.
  if (n > SIZE_MAX / 2) throw std::bad_alloc();
  n = RoundUp(n == 0 ? 1 : n);
  // A zero-byte request lands here even when the current chunk has room, hence the second test.
  if (n > left_) {
    size_t body = n > kChunk ? n : kChunk;
    size_t head = RoundUp(sizeof(Chunk));
    auto* c = static_cast<Chunk*>(std::malloc(head + body));
    if (c == nullptr) throw std::bad_alloc();
    c->next = chunks_;
    c->size = body;
    chunks_ = c;
    free_ = reinterpret_cast<char*>(c) + head;
    // Whatever was left of the previous chunk stays unused until Release.
    left_ = body;
  }
  return Take(n);
}

void Arena::Release() {
  while (chunks_ != nullptr) {
    Chunk* next = chunks_->next;
    std::free(chunks_);
    chunks_ = next;
  }
  // With left_ at 0 the next request fetches a new chunk, so the arena is reusable.
  free_ = nullptr;
  left_ = 0;
  bytes_ = 0;
}

Arena& PermanentArena() { return permanentArena; }

Arena& ModuleArena() { return moduleArena; }

void UsePermanentArena(bool on) { arenaDetail::active = on ? &permanentArena : &moduleArena; }

}  // namespace OPT
